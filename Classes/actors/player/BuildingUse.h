#pragma once

#include "foundation/Common.h"
#include "world/MapBlock.h"

namespace kyv {

class Building;
class GameMap;

/// The avatar in front of a building, with the context button pressed.
struct BuildingUse {
    GameMap& map;
    Building& building;
    MapCell cell;     ///< The building's cell that the avatar faces.
    Vec2 frontPoint;  ///< One cell's length ahead of the avatar.
};

/// Opens the building's panel, or does what else it is for. False when it has no use. Main thread.
bool useBuilding(const BuildingUse& use);

}  // namespace kyv
