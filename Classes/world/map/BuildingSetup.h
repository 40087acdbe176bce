#pragma once

#include "foundation/Common.h"

// What differs between the kinds of building when one is put on a map. Main thread.
namespace kyv {

class Building;

/// A new building of the class that the item's tags ask for.
Ref<Building> createBuildingFor(int itemId);

/// Tells the models that keep such a building of it, and asks the server for what it holds.
void announceBuilding(Building& building, int mapId);

}  // namespace kyv
