/*
 * Flight steps shared by birds, where arriving and leaving cycle the same four frames. Neither
 * flyIn nor flyAway advances animTimer, so the caller must add dt at each step or the wings stay
 * on one frame.
 */
#include "world/objects/ambient/Bird.h"

namespace kyv {
namespace {

constexpr float kArrivalSpeed = 400;
constexpr float kFleeSpeed = 600;
constexpr float kFramesPerSecond = 10;

}  // namespace

void Bird::takeWing(const std::string& prefix) {
    flyFrames_ = loadFrames(prefix + "fly_", 4);
    landingFrame_ = frames::get(prefix + "landing");
    setFrame(flyFrames_.front());
    hoverOverCell();
    scheduleUpdate();
}

bool Bird::flyIn(float dt) {
    if (approach(cellCentre(), kArrivalSpeed * dt)) {
        animTimer = 0;
        return true;
    }
    cycle(flyFrames_, kFramesPerSecond);
    return false;
}

// The direction is not normalized here, so only a unit vector gives 600 units a second.
void Bird::flyAway(Vec2 direction, float dt) {
    setPos(mapPos + direction * kFleeSpeed * dt, false);
    cycle(flyFrames_, kFramesPerSecond);
}

bool Bird::isStartled() {
    if (distanceToPlayer() >= kTileSize) {
        return false;
    }
    animTimer = 0;
    return true;
}

}  // namespace kyv
