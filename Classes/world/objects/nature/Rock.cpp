/*
 * Gives a rock its picture, its bounds and its answer to a pickaxe; breaking up is left to the
 * base class.
 */
#include "world/objects/nature/Rock.h"

#include "systems/missions/MissionSystem.h"

namespace kyv {

void Rock::initState() {
    // Item 29003 looks for "rock_3"; an id without a picture falls back to "rock_1".
    const Ref<SpriteFrame> picture = frames::find(fmt::format("rock_{}", resItemId - 29000));
    setFrame(picture ? picture : frames::get("rock_1"));
    setPos(cellFoot() + Vec2{64, -16}, true);
    loadDamageSpine("rock");
}

bool Rock::checkPlayerCollision(float x, float y) const {
    return touchesCollisionBox(resItemId, mapPos - Vec2{64, 16}, x, y);
}

void Rock::updateBoundary() {
    if (spine) {
        setBoundaryFromSpine();
    } else {
        MapObject::updateBoundary();
    }
}

bool Rock::mine(int power, bool /*flag*/, bool showHurt) {
    // A rock already breaking accepts the blow without starting over.
    if (resState > State::Hurt) {
        return true;
    }
    if (resDef >= power) {
        return false;
    }
    if (showHurt) {
        animTimer = 0.2f;
        resState = State::Hurt;
        playSpine("level1", false);
    }
    // Checked after the hurt state is set, so that Broken wins when no hit points are left.
    if (resHp <= 0) {
        resState = State::Broken;
    }
    return true;
}

void Rock::reportCleared(bool asGuest) {
    if (asGuest) {
        MissionSystem::getInstance()->guestPickaxe(resItemId);
    } else {
        MissionSystem::getInstance()->pickaxe(resItemId, 1);
    }
}

}  // namespace kyv
