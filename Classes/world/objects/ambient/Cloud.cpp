/*
 * Slides a cloud left at a speed set by its width; once more than a width past the left edge, it
 * starts again a width past the right edge.
 */
#include "world/objects/ambient/Cloud.h"

namespace kyv {

void Cloud::setType(int kind) {
    showFrame(fmt::format("cloud_{}", kind));
    // A width of 768 gives a speed of 24, and one of 1920 gives 16.
    frameWidth_ = size().width;
    // Larger clouds drift more slowly.
    speed_ = (((frameWidth_ - 768) / -1152 + 0.5f) * 0.4f + 1) * 20;
    setZ(1, 65534);
    scheduleUpdate(Stepping::Always);
}

void Cloud::update(float dt) {
    const float x = mapPos.x - speed_ * dt;
    setPos({x < -frameWidth_ ? frameWidth_ + mapWidth() : x, mapPos.y}, false);
}

}  // namespace kyv
