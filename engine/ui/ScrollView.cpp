/*
 * Moves a larger container behind a clipped window and, in the list, stacks items inside it.
 * Positions belong to the container's lower-left corner and run from lowestPosition(), which shows
 * the right and top ends, up to (0, 0), which shows the left and bottom ones. Fingers arrive
 * through follow() and release(), the wheel through wheel(), and callers through slideTo(); these
 * end in moveInner(), which reports the change. Resizing goes through resizeInner() instead, which
 * keeps the top in place and reports nothing.
 */
#include "engine/ui/ScrollView.h"

#include "engine/scene/Stage.h"

namespace engine::ui {
namespace {

/// How far a finger moves before it is a drag and no longer a tap.
constexpr float kDragThreshold = 14;
constexpr float kWheelStep = 110;
/// The share of a pull past the end that the content follows, and the time it takes to spring back.
constexpr float kOverscroll = 0.35f;
constexpr float kSpringSeconds = 0.25f;
/// A glide covers what its first speed would in this time, and lasts three times as long.
constexpr float kGlideReach = 0.22f;
/// A finger that rested this many ticks before its release starts no glide.
constexpr std::uint64_t kRestTicks = 4;
constexpr int kSlideTag = 1;

}  // namespace

class ScrollView::Container : public Node {
public:
    explicit Container(ScrollView& view) : view_(&view) { setTintsChildren(true); }

protected:
    void childrenChanged() override {
        if (view_) {
            view_->contentChanged();
        }
    }

private:
    Weak<ScrollView> view_;
};

ScrollView::ScrollView(Size size, Axis axis) : Layout(size), inner_(make<Container>(*this)), axis_(axis) {
    inner_->setSize(size);
    // This is attach() and not addChild(), because adding a child goes to childHolder(), which is
    // this very container.
    attach(*inner_);
    setClipping(true);
    setTouchEnabled(true);
}

void ScrollView::setAxis(Axis axis) {
    axis_ = axis;
    contentChanged();
}

Size ScrollView::innerSize() const {
    size();
    return inner_->size();
}

Vec2 ScrollView::innerPosition() const {
    size();
    return inner_->position();
}

Vec2 ScrollView::lowestPosition() const {
    const Size view = size();
    return {view.width - inner_->size().width, view.height - inner_->size().height};
}

Vec2 ScrollView::clamped(Vec2 position) const {
    const Vec2 lowest = lowestPosition();
    const auto within = [](float value, float least) {
        // NaN is caught first, as comparisons cannot order it, and goes to the least value, which
        // for y is the top.
        return std::isnan(value) ? least : std::max(std::min(value, 0.f), least);
    };
    return {within(position.x, lowest.x), within(position.y, lowest.y)};
}

void ScrollView::setSize(Size size) {
    const float belowTop = inner_->y() - lowestPosition().y;
    Layout::setSize(size);
    resizeInner(belowTop);
    contentChanged();
}

void ScrollView::setInnerSize(Size size) {
    const float belowTop = innerPosition().y - lowestPosition().y;
    wantedInnerSize_ = size;
    resizeInner(belowTop);
}

// belowTop is how far the view's top lies below the content's. In a view 100 high, content 300
// high at y = -150 has a lowest y of -200 and so a belowTop of 50. When it grows to 400 the lowest
// y is -300, y becomes -250, and the same items stay at the top.
void ScrollView::resizeInner(float belowTop) {
    const Size view = size();
    const Size fitted{std::max(wantedInnerSize_.width, view.width), std::max(wantedInnerSize_.height, view.height)};
    if (fitted != inner_->size()) {
        // A running slide aims at a place that was clamped to the old size.
        inner_->stopAction(kSlideTag);
        inner_->setSize(fitted);
    }
    const Vec2 position{inner_->x(), lowestPosition().y + belowTop};
    // The drag's own position shifts by the same amount, so a finger that is still down does not
    // make the content jump.
    dragPosition_ += position - inner_->position();
    // A drag or a running slide may hold the content past its ends, so it is not clamped then.
    inner_->setPosition(drag_ == Drag::Scrolling || inner_->hasActions(kSlideTag) ? position : clamped(position));
}

void ScrollView::moveInner(Vec2 position) {
    if (position == inner_->position()) {
        return;
    }
    inner_->setPosition(position);
    if (const auto report = onScrolled) {
        report();
    }
}

void ScrollView::setInnerPosition(Vec2 position) { slideTo(position, 0); }

void ScrollView::slideTo(Vec2 position, float seconds) {
    const Vec2 to = clamped(position);
    inner_->stopAction(kSlideTag);
    if (seconds <= 0) {
        dragPosition_ = to;
        return moveInner(to);
    }
    const auto step = [this, from = inner_->position(), to](Node&, float t) {
        moveInner({std::lerp(from.x, to.x, t), std::lerp(from.y, to.y, t)});
    };
    inner_->runAction(act::tween(seconds, step, Ease::CubicOut), kSlideTag);
}

float ScrollView::percentVertical() const {
    const float lowest = lowestPosition().y;
    return lowest < 0 ? (lowest - inner_->y()) / lowest * 100 : NAN;
}

float ScrollView::percentHorizontal() const {
    const float lowest = lowestPosition().x;
    return lowest < 0 ? inner_->x() / lowest * 100 : NAN;
}

void ScrollView::scrollToPercentVertical(float percent, float seconds) {
    const float lowest = lowestPosition().y;
    // The inverse of percentVertical(): 25 with a lowest y of -200 gives -200 * 0.75 = -150. A
    // percent that is not finite goes to the top.
    slideTo({inner_->x(), std::isfinite(percent) ? lowest * (1 - percent / 100) : lowest}, seconds);
}

void ScrollView::scrollToPercentHorizontal(float percent, float seconds) {
    const float lowest = lowestPosition().x;
    slideTo({std::isfinite(percent) ? lowest * (percent / 100) : 0, inner_->y()}, seconds);
}

bool ScrollView::scrollsAlongX() const {
    return (axis_ == Axis::Horizontal || axis_ == Axis::Both) && lowestPosition().x < 0;
}
bool ScrollView::scrollsAlongY() const {
    return (axis_ == Axis::Vertical || axis_ == Axis::Both) && lowestPosition().y < 0;
}

bool ScrollView::follow(const Touch& touch) {
    if (touch.phase == TouchPhase::Began) {
        inner_->stopAction(kSlideTag);
        drag_ = Drag::Undecided;
        velocity_ = {};
        return false;
    }
    const Vec2 here = screenToLocal(touch.position);
    Vec2 move = here - screenToLocal(touch.previous);
    if (drag_ == Drag::Undecided && touch.position.distanceTo(touch.start) >= kDragThreshold) {
        // Counts from where the finger came down, so the distance spent on reaching the threshold
        // is not lost.
        move = here - screenToLocal(touch.start);
        const bool alongAxis = (scrollsAlongX() && std::abs(move.x) >= std::abs(move.y)) ||
                               (scrollsAlongY() && std::abs(move.y) >= std::abs(move.x));
        const bool anyWay = axis_ == Axis::Both && (scrollsAlongX() || scrollsAlongY());
        drag_ = alongAxis || anyWay ? Drag::Scrolling : Drag::Declined;
        dragPosition_ = inner_->position();
    }
    if (drag_ != Drag::Scrolling) {
        return false;
    }
    move = {scrollsAlongX() ? move.x : 0, scrollsAlongY() ? move.y : 0};
    const std::uint64_t now = Stage::get().tickCount();
    // Several moves can arrive in one tick; the speed is averaged over ticks.
    if (std::exchange(lastMoveTick_, now) != now) {
        velocity_ *= 0.5f;
    }
    // Half the old speed plus half the new: a steady 10 units a tick settles at 10 / kFrameTime.
    velocity_ += move * (0.5f / Stage::kFrameTime);
    dragPosition_ += move;
    const Vec2 inside = clamped(dragPosition_);
    if (!bounces_) {
        dragPosition_ = inside;
    }
    // dragPosition_ keeps the finger's full path: at 100 past the end, the content shows 35 past
    // it. Without bouncing it was cut at the end just above, so turning back moves the content at
    // once.
    moveInner(inside + (dragPosition_ - inside) * kOverscroll);
    return true;
}

void ScrollView::release() {
    const bool wasScrolling = std::exchange(drag_, Drag::Declined) == Drag::Scrolling;
    const Vec2 position = inner_->position();
    if (position != clamped(position)) {
        slideTo(position, kSpringSeconds);
    } else if (wasScrolling && Stage::get().tickCount() - lastMoveTick_ < kRestTicks) {
        // CubicOut starts at three times its mean speed. Covering velocity_ * 0.22 in 0.66 seconds
        // therefore starts at velocity_, and the content leaves the finger without a jolt, unless
        // an end cuts the way short.
        slideTo(position + velocity_ * kGlideReach, 3 * kGlideReach);
    }
}

bool ScrollView::wheel(float notches) {
    if (!scrollsAlongX() && !scrollsAlongY()) {
        return false;
    }
    const float step = notches * kWheelStep;
    // A lower y is nearer the top, so positive notches lead up, or left along x; two notches move
    // 220.
    slideTo(inner_->position() + (scrollsAlongY() ? Vec2{0, -step} : Vec2{step, 0}), 0);
    return true;
}

ListView::ListView(Size size, Axis axis) : ScrollView(size, axis) {}

void ListView::setItemGap(float gap) {
    gap_ = gap;
    requestLayout();
}

void ListView::setCentersItems(bool centers) {
    centers_ = centers;
    requestLayout();
}

// New children go to the end, so those from index on are taken out and added again behind the
// item: X at 1 in A B C gives A X B C. The Refs keep them alive between the two steps, and an
// index past the end appends.
void ListView::insertItem(Node* item, std::size_t index) {
    std::vector<Ref<Node>> following = children();
    following.erase(following.begin(),
                    following.begin() + static_cast<std::ptrdiff_t>(std::min(index, following.size())));
    addChild(item);
    for (Node* later : following) {
        later->removeFromParent(false);
        addChild(later);
    }
}

void ListView::layOut() {
    const bool across = axis() == Axis::Horizontal;
    // Starts one gap short because each item adds one: three items of 50 with a gap of 10 give -10
    // + 3 * 60 = 170.
    float length = -gap_;
    for (const Node* item : children()) {
        const Rect box = item->boundingBox();
        length += (across ? box.width : box.height) + gap_;
    }
    setInnerSize(across ? Size{length, 0} : Size{0, length});

    const Size room = innerSize();
    float used = 0;
    for (Node* item : children()) {
        const Rect box = item->boundingBox();
        const Vec2 spare{room.width - box.width, room.height - box.height};
        const Vec2 corner =
            across ? Vec2{used, centers_ ? spare.y / 2 : spare.y} : Vec2{centers_ ? spare.x / 2 : 0, spare.y - used};
        // Moves by the difference between corners, because an item's position need not be the
        // corner of its bounding box.
        item->setPosition(item->position() + corner - box.origin());
        used += (across ? box.width : box.height) + gap_;
    }
}

}  // namespace engine::ui
