#pragma once

#include "systems/game/GameHooks.h"
#include "world/GameMap.h"
#include "world/objects/buildings/Building.h"

namespace kyv {

/// The building that a reply names. Null, with a log line, when that map or a building of that class is not there.
template <class Kind>
Kind* namedBuilding(int mapId, int buildingId) {
    const GameMap* map = GameHooks::instance->getMapById(mapId);
    auto* building = map ? dynamic_cast<Kind*>(map->getBuildingById(buildingId)) : nullptr;
    if (!building) {
        log::warning("a reply names building {} of map {}, which is missing or of another kind", buildingId, mapId);
    }
    return building;
}

}  // namespace kyv
