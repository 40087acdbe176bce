/*
 * Moves and fades a text on each update until it is invisible or too old, then removes it.
 */
#include "world/objects/drops/FloatingIndicatorText.h"

namespace kyv {

FloatingIndicatorText::FloatingIndicatorText(std::string_view text, float fontSize, Vec2 velocity, float fadeRate)
    : Text(text, {}, fontSize), velocity_(velocity), fadeRate_(fadeRate) {
    scheduleUpdate();
}

void FloatingIndicatorText::update(float dt) {
    constexpr float kLongestLife = 5;
    setPosition(position() + velocity_ * dt);
    setOpacity(static_cast<int>(std::clamp(opacity() / 255.f + fadeRate_ * dt, 0.f, 1.f) * 255));
    age_ += dt;
    // The age limit ends texts whose fade rate is zero or positive, which may never turn
    // invisible.
    if (opacity() == 0 || age_ > kLongestLife) {
        removeFromParent();
    }
}

}  // namespace kyv
