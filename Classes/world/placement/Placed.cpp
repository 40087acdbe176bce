/*
 * Lists the occupancy of a building's footprint and reports a placement to the missions.
 */
#include "world/placement/Placed.h"

#include "systems/missions/MissionSystem.h"
#include "systems/visits/VisitSystem.h"
#include "world/GameMap.h"
#include "world/objects/buildings/BuildingDataProvider.h"

namespace kyv {

PlaceData footprintAt(MapCell cell, const BuildingEntry& entry) {
    PlaceData place{cell.col, cell.row, entry.mapOccupyWidth, entry.mapOccupyHeight};
    // Goes from the top row to the bottom, while occupancyAt counts up from the bottom: 2 by 2
    // gives (0,1), (1,1), (0,0), (1,0).
    for (int up = entry.mapOccupyHeight - 1; up >= 0; --up) {
        for (int right = 0; right < entry.mapOccupyWidth; ++right) {
            place.data.push_back(entry.occupancyAt(right, up));
        }
    }
    return place;
}

void reportPlacement(int itemId, const GameMap& map) {
    MissionSystem& missions = *MissionSystem::getInstance();
    // A guest's placement counts as guestPlace alone, while one in the player's own house counts
    // as both place and placeHome.
    if (VisitSystem::instance->isGuest()) {
        return missions.guestPlace(itemId);
    }
    missions.place(itemId);
    if (map.isInSelfHouse()) {
        missions.placeHome(itemId);
    }
}

}  // namespace kyv
