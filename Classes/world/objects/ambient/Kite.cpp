/*
 * Loops a kite's four frames at the centre of its cell, advancing the animation only while it is
 * attached.
 */
#include "world/objects/ambient/Kite.h"

namespace kyv {

void Kite::setType(int type) {
    kiteFrames_ = loadFrames(fmt::format("kite_{}_", type), 4);
    setFrame(kiteFrames_.front());
    setPos(cellCentre(), true);
    scheduleUpdate();
}

void Kite::update(float dt) {
    if (isAttached()) {
        animTimer += dt;
        rewindTimerAt(cycle(kiteFrames_, 5));
    }
}

}  // namespace kyv
