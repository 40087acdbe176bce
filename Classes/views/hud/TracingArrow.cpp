#include "views/hud/TracingArrow.h"

#include <algorithm>
#include <cmath>

namespace kyv {
namespace {

/// From the avatar, while the window is centred on it.
constexpr float kInView = 105;
constexpr float kArrowReach = 83;
/// From the content's end, once the window has come to rest against it.
constexpr float kInViewFromEnd = 180;

struct Axis {
    bool centred = false;
    bool outOfView = false;
    float arrow = 0;
};

/// `percent` counts from the low coordinates. It is no number on an axis that is in view as a whole.
Axis along(float percent, float length, float avatar, float pin) {
    if (percent > 0 && percent < 100) {
        return {true, std::abs(pin - avatar) >= kInView, std::clamp(pin, avatar - kArrowReach, avatar + kArrowReach)};
    }
    if (!std::isfinite(percent)) {
        return {false, false, pin};
    }
    const float arrow = percent <= 0 ? std::min(pin, kInViewFromEnd) : std::max(pin, length - kInViewFromEnd);
    return {false, arrow != pin, arrow};
}

}  // namespace

std::optional<Vec2> tracingArrowPosition(Vec2 scrolled, Size content, Vec2 avatar, Vec2 pin) {
    const Axis x = along(scrolled.x, content.width, avatar.x, pin.x);
    const Axis y = along(100 - scrolled.y, content.height, avatar.y, pin.y);
    const bool onTopLine = scrolled.y == 100 && pin.y == kInViewFromEnd;
    const bool nearEdge =
        x.centred && y.centred && std::max(std::abs(pin.x - avatar.x), std::abs(pin.y - avatar.y)) >= kInView - 1;
    return x.outOfView || y.outOfView || onTopLine || nearEdge ? std::optional(Vec2{x.arrow, y.arrow}) : std::nullopt;
}

}  // namespace kyv
