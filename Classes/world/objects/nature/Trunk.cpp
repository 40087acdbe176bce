/*
 * Places a fallen trunk, animates blows against it and reports its clearing; the base class does
 * the breaking up.
 */
#include "world/objects/nature/Trunk.h"

#include "systems/missions/MissionSystem.h"

namespace kyv {

void Trunk::initState() {
    showFrame("tran1x1");
    setPos(cellFoot(), true);
    loadDamageSpine("trunk");
    setSize({});
}

bool Trunk::checkPlayerCollision(float x, float y) const { return touchesCollisionBox(resItemId, mapPos, x, y); }

void Trunk::updateBoundary() {
    if (spine) {
        setBoundaryFromSpine();
    } else {
        // Stands in until there is a spine to measure: 384 wide, centred on `mapPos.x`.
        setBoundary(mapPos.x - 192, mapPos.x + 192, mapPos.y - 384, mapPos.y);
    }
}

void Trunk::hack(int /*power*/) { playSpine("level1", false); }

// Counts as axe work, under the trunk's own item id.
void Trunk::reportCleared(bool asGuest) {
    if (asGuest) {
        MissionSystem::getInstance()->guestAxe(resItemId);
    } else {
        MissionSystem::getInstance()->axe(resItemId, 1);
    }
}

}  // namespace kyv
