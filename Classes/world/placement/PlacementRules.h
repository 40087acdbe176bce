#pragma once

#include <vector>

#include "foundation/Tiles.h"
#include "world/placement/BuildIndicator.h"

namespace kyv {

class Item;

/// An item held over a cell of a map.
struct PlacementRequest {
    const Item& item;
    MapCell target;
    Direction facing = Direction::Up;
    int charge = 1;  ///< How many cells a tool or a seed is set to work at once: 1, 3, 6 or 9.
};

/// What the indicator shows for a request, and whether the item may go there.
struct Placement {
    IndicatorMode mode = IndicatorMode::Building;
    MapCell anchor;  ///< The bottom-left cell of the footprint.
    int width = 0;
    int height = 0;
    bool allowed = true;
    std::vector<IndicatorCell> cells;
};

/// Before the map has had its say.
IndicatorMode indicatorModeOf(int itemId);

/// Main thread.
Placement judgePlacement(const GameMap& map, const PlacementRequest& request);

}  // namespace kyv
