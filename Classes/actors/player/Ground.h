#pragma once

#include "foundation/Common.h"
#include "world/MapBlock.h"
#include "world/objects/buildings/Building.h"

namespace kyv {

class GameMap;
struct CropData;

/// The colour of the toasts in which a tool refuses.
inline constexpr Color kRefusalColor{255, 96, 96};

/// What the avatar's tools ask of a cell. Every answer is no for a cell outside the map. Main thread.
namespace ground {

/// Null in a locked area too.
const MAPBLOCK* unlockedBlock(const GameMap& map, MapCell cell);
bool holds(const GameMap& map, MapCell cell, TileType type);
/// Null unless the cell is part of a building.
Building* buildingOn(const GameMap& map, MapCell cell);
/// The building whose interior the map is, or null.
Building* ownerOf(const GameMap& interior);
template <class Kind>
Kind* ownerOf(const GameMap& interior) {
    return dynamic_cast<Kind*>(ownerOf(interior));
}

bool isWalkable(const GameMap& map, MapCell cell);
bool isTillable(const GameMap& map, MapCell cell);
bool isBlankFarmland(const GameMap& map, MapCell cell);
bool isWaterable(const GameMap& map, MapCell cell);
bool isHarvestable(const GameMap& map, MapCell cell);
bool takesFlower(const GameMap& map, MapCell cell, const CropData& flower);
/// A tree also wants the eight cells around it empty.
bool takesTree(const GameMap& map, MapCell cell);

}  // namespace ground
}  // namespace kyv
