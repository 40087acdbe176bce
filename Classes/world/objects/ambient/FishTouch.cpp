/*
 * Shows a fish's first frame at rest and, by a one in 100 chance at each step, plays its ripple
 * once.
 */
#include "world/objects/ambient/FishTouch.h"

namespace kyv {

void FishTouch::setType(int kind) {
    frames_ = loadFrames(fmt::format("fishtouch_{}_", kind), 4);
    setFrame(frames_.front());
    setPos(cellCentre(), true);
    scheduleUpdate(Stepping::Always);
}

void FishTouch::update(float dt) {
    if (!isAttached()) {
        return;
    }
    animTimer = touching_ ? animTimer + dt : 0;
    // Four frames at 5 a second make a ripple of 0.8 seconds.
    touching_ = touching_ ? playOnce(frames_, 5) : oneIn(100);
    if (!touching_) {
        setFrame(frames_.front());
    }
}

}  // namespace kyv
