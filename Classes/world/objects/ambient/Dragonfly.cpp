/*
 * Sweeps a dragonfly from side to side around its cell while a sine wave bobs it up and down. It
 * stands still while detached.
 */
#include "world/objects/ambient/Dragonfly.h"

namespace kyv {

void Dragonfly::setType(int kind) {
    frames_ = loadFrames(fmt::format("dragonfly_{}_", kind), 3);
    setFrame(frames_.front());
    setPos(cellCentre(), false);
    hoverOverCell();
    speed_ = oneIn(2) ? 90 : -90;
    setFlippedX(speed_ > 0);
    scheduleUpdate(Stepping::Always);
}

void Dragonfly::update(float dt) {
    constexpr float kRange = 192;
    if (!isAttached()) {
        return;
    }
    animTimer += dt;
    const Vec2 home = cellCentre();
    // The height is worked out from home each time, so it does not wander: 8 units either way,
    // about every 1.26 seconds.
    setPos({mapPos.x + speed_ * dt, home.y + std::sin(animTimer * 5) * 8}, false);
    // The distance is measured on the side it is heading for, so it turns once at 192 and not
    // again on the way back.
    if ((speed_ > 0 ? mapPos.x - home.x : home.x - mapPos.x) >= kRange) {
        speed_ = -speed_;
        setFlippedX(speed_ > 0);
    }
    rewindTimerAt(cycle(frames_, 10));
}

}  // namespace kyv
