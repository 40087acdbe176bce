/*
 * Flies a crane level from one side of the map to the other, turning it round past each edge.
 */
#include "world/objects/ambient/Crane.h"

namespace kyv {

void Crane::setType(int kind, float y) {
    // It glides on its first frame between wing beats.
    constexpr int kGlidingSteps = 9;
    frames_ = loadFrames(fmt::format("crane_{}_", kind), 4);
    // With 9 copies in front there are 13 frames: at 10 a second it glides for 1 second and beats
    // its wings for 0.3.
    frames_.insert(frames_.begin(), kGlidingSteps, Ref(frames_.front()));
    setFrame(frames_.front());
    setPos({mapWidth() * random_.unit(), y}, false);
    setZ(2, 65533);
    speed_ = oneIn(2) ? 180 : -180;
    setFlippedX(speed_ > 0);
    scheduleUpdate(Stepping::Always);
}

void Crane::update(float dt) {
    animTimer += dt;
    setPos(mapPos + Vec2{speed_ * dt, 0}, false);
    // Only the edge ahead is tested, so a crane still beyond the edge does not turn again on the
    // next step.
    if (speed_ < 0 ? mapPos.x < -100 : mapPos.x > mapWidth()) {
        speed_ = -speed_;
        setFlippedX(speed_ > 0);
    }
    rewindTimerAt(cycle(frames_, 10));
}

}  // namespace kyv
