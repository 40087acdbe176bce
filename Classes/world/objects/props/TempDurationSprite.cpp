/*
 * Checks the clock on each update; a sprite whose `endTime` is still 0 goes on the first.
 */
#include "world/objects/props/TempDurationSprite.h"

#include "foundation/Utilities.h"

namespace kyv {

TempDurationSprite::TempDurationSprite() { scheduleUpdate(); }

void TempDurationSprite::update(float /*dt*/) {
    if (currentTimeMillis() > endTime) {
        removeAllChildren();
        removeFromParent();
    }
}

}  // namespace kyv
