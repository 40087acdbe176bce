#pragma once

#include "engine/scene/Input.h"
#include "engine/scene/Node.h"

namespace engine::ui {

/// A node that can be touched: hit-tested by its size, anchored in its middle, and passing its colour and opacity
/// to its children. Main thread.
class Widget : public Node {
public:
    using TouchHandler = std::function<void(Widget&, const Touch&)>;

    Widget();

    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    /// Whether a touch that lands on the widget is kept from what lies beneath, as it is by default.
    void setSwallowsTouches(bool swallows) { swallows_ = swallows; }
    /// Replaces the handler; it does not enable touch. A release inside is Ended, a release outside is Cancelled.
    void setTouchHandler(TouchHandler handler);
    /// A disabled widget takes no touches; a disabled button also looks so.
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    /// Whether a finger that landed on the widget is still on it.
    bool isPressed() const { return pressed_; }

    /// Whether the point on the screen lies on the widget and in no part that an ancestor clips away.
    bool hitTest(Vec2 screen) const;
    /// A point on the screen in the widget's own space, seen through the camera that draws it.
    Vec2 screenToLocal(Vec2 screen) const;

protected:
    /// The widget's own reaction, which comes before the handler's.
    virtual void touched(const Touch& /*touch*/) {}
    /// Where the widget can be hit, in its own space.
    virtual Rect touchArea() const { return {{}, size()}; }
    /// Whether the children are cut off at the widget's edges, for drawing and for touches.
    virtual bool clipsChildren() const { return false; }
    bool beginClip(Canvas& canvas) override;

private:
    friend class engine::TouchRouter;

    void deliver(const Touch& touch);

    std::shared_ptr<TouchHandler> handler_;
    bool touchEnabled_ = false;
    bool swallows_ = true;
    bool enabled_ = true;
    bool pressed_ = false;
};

}  // namespace engine::ui
