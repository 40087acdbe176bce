/*
 * Keeps a fish transparent on its cell until a one in 100 chance at some step starts a leap.
 */
#include "world/objects/ambient/FishJump.h"

namespace kyv {

void FishJump::setType(int kind) {
    frames_ = loadFrames(fmt::format("fishjump_{}_", kind), 4);
    setFrame(frames_.front());
    setPos(cellCentre(), true);
    scheduleUpdate(Stepping::Always);
}

void FishJump::update(float dt) {
    if (!isAttached()) {
        return;
    }
    setOpacity(jumping_ ? 255 : 0);
    animTimer = jumping_ ? animTimer + dt : 0;
    // Four frames at 4 a second last one second; the step after that hides the fish.
    jumping_ = jumping_ ? playOnce(frames_, 4) : oneIn(100);
}

}  // namespace kyv
