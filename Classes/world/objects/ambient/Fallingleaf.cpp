/*
 * Drops a spinning leaf that sways at random until it reaches the ground, then has the map remove
 * it. setType neither places the leaf nor schedules its steps; that is left to the caller.
 */
#include "world/objects/ambient/Fallingleaf.h"

#include "world/GameMap.h"

namespace kyv {

bool Fallingleaf::setType(int kind, float groundY) {
    const Ref<SpriteFrame> leaf = frames::find(fmt::format("fallingleaf_{}_{}", kind, random_.between(1, 3)));
    if (!leaf) {
        return false;
    }
    setFrame(leaf);
    groundY_ = groundY;
    // Depth and order are those of the landing spot and stay fixed during the fall.
    setZ(depthAt(groundY), orderAt(groundY));
    setRotation(random_.uniform(-180, 180));
    spin_ = random_.uniform(-180, 180);
    drift_ = random_.uniform(-100, 100);
    return true;
}

void Fallingleaf::update(float dt) {
    constexpr float kFallSpeed = 100;
    setRotation(rotation() + spin_ * dt);
    setPos(mapPos + Vec2{drift_, kFallSpeed} * dt, false);
    if (oneIn(60)) {
        drift_ = -drift_;
    }
    if (mapPos.y >= groundY_) {
        // Removal is put off until after the pass, so the leaf is not taken from the map in the
        // middle of its own step.
        afterPass([this] {
            if (parentMap) {
                parentMap->removeFallingleaf(objectId);
            }
        });
    }
}

}  // namespace kyv
