#pragma once

#include "world/map/MapRecords.h"

// What placing a thing takes, whether the avatar does it at once or the server confirms it. Main thread.
namespace kyv {

class GameMap;
struct BuildingEntry;

/// `cell` is the bottom-left one.
PlaceData footprintAt(MapCell cell, const BuildingEntry& entry);

/// Tells the missions that the player has placed the item on `map`.
void reportPlacement(int itemId, const GameMap& map);

}  // namespace kyv
