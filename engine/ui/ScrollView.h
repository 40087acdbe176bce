#pragma once

#include "engine/ui/Layout.h"

namespace engine::ui {

/// A window on a larger inner container. Adding, finding and removing children act on that container.
class ScrollView : public Layout {
public:
    enum class Axis { None, Vertical, Horizontal, Both };

    explicit ScrollView(Size size = {}, Axis axis = Axis::Vertical);

    Axis axis() const { return axis_; }
    void setAxis(Axis axis);
    void setSize(Size size) override;
    /// Whether a drag may pull the content past its ends, from where it springs back.
    void setBounces(bool bounces) { bounces_ = bounces; }

    Node& inner() const { return *inner_; }
    Size innerSize() const;
    /// Never below the view's size. The content's top keeps its place.
    void setInnerSize(Size size);
    /// Of the container's lower-left corner in the view: neither part is above 0.
    Vec2 innerPosition() const;
    void setInnerPosition(Vec2 position);

    /// 0 is the top and the left. With nothing to scroll the percent is not a finite number.
    float percentVertical() const;
    float percentHorizontal() const;
    /// In 0 seconds it is immediate.
    void scrollToPercentVertical(float percent, float seconds = 0);
    void scrollToPercentHorizontal(float percent, float seconds = 0);
    void scrollToTop(float seconds = 0) { scrollToPercentVertical(0, seconds); }
    void scrollToBottom(float seconds = 0) { scrollToPercentVertical(100, seconds); }
    /// Called whenever the content has moved.
    std::function<void()> onScrolled;

protected:
    Node& childHolder() override { return *inner_; }
    /// Called when a child has been added to or taken from the container.
    virtual void contentChanged() {}

private:
    friend class engine::TouchRouter;
    class Container;
    enum class Drag { Undecided, Scrolling, Declined };

    /// The least position of the container; the greatest is (0, 0).
    Vec2 lowestPosition() const;
    Vec2 clamped(Vec2 position) const;
    bool scrollsAlongX() const;
    bool scrollsAlongY() const;
    /// Fits the container to the view and to the size asked for, with the view that far below its top.
    void resizeInner(float belowTop);
    void moveInner(Vec2 position);
    void slideTo(Vec2 position, float seconds);
    /// Follows a finger on the view or on a descendant. Returns whether the view is scrolling with it.
    bool follow(const Touch& touch);
    void release();
    bool wheel(float notches);

    Ref<Node> inner_;
    Size wantedInnerSize_;
    Axis axis_;
    bool bounces_ = false;
    Drag drag_ = Drag::Declined;
    Vec2 dragPosition_;
    Vec2 velocity_;
    std::uint64_t lastMoveTick_ = 0;
};

/// A scroll view that lines its children up, from the top or from the left, and sizes its container to fit.
class ListView : public ScrollView {
public:
    explicit ListView(Size size = {}, Axis axis = Axis::Vertical);

    void setItemGap(float gap);
    /// Centres the items across the list instead of putting them at its left or top edge.
    void setCentersItems(bool centers);
    void insertItem(Node* item, std::size_t index);
    /// Lines the items up again, after one of them has changed its size.
    void refresh() { requestLayout(); }

protected:
    void contentChanged() override { requestLayout(); }
    void layOut() override;

private:
    float gap_ = 0;
    bool centers_ = false;
};

}  // namespace engine::ui
