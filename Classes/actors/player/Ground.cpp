/*
 * Answers what the avatar's tools may do with one map cell, from its block and the crop, tree or
 * flower on it. The cell tests go through unlockedBlock, whose null for a locked area or an absent
 * block becomes a plain no. buildingOn and the neighbour scan in takesTree read the block
 * directly, so locks do not count there.
 */
#include "actors/player/Ground.h"
#include "foundation/Tables.h"
#include "systems/game/GameHooks.h"
#include "world/GameMap.h"
#include "world/objects/buildings/Building.h"
#include "world/objects/farming/Crop.h"
#include "world/objects/farming/CropData.h"
#include "world/objects/farming/Flower.h"
#include "world/objects/nature/Tree.h"

namespace kyv::ground {
namespace {

// Roads and carpets are stored apart from tileType, so a type of None alone does not make a cell
// bare.
bool isBare(const MAPBLOCK& block) {
    return block.tileType == TileType::None && !block.hasRoad() && block.carpetId == 0;
}

}  // namespace

const MAPBLOCK* unlockedBlock(const GameMap& map, MapCell cell) {
    return map.isLocked(cell.col, cell.row) ? nullptr : map.getMapBlock(cell.col, cell.row);
}

bool holds(const GameMap& map, MapCell cell, TileType type) {
    const MAPBLOCK* block = unlockedBlock(map, cell);
    return block && block->tileType == type;
}

Building* buildingOn(const GameMap& map, MapCell cell) {
    const MAPBLOCK* block = map.getMapBlock(cell.col, cell.row);
    return block && block->tileType == TileType::Building ? map.getBuildingById(block->objectId) : nullptr;
}

Building* ownerOf(const GameMap& interior) {
    return valueOr(GameHooks::instance->interiorMapBuildings, interior.mapId);
}

bool isWalkable(const GameMap& map, MapCell cell) {
    const MAPBLOCK* block = unlockedBlock(map, cell);
    return block && !block->blocked;
}

bool isTillable(const GameMap& map, MapCell cell) {
    const MAPBLOCK* block = unlockedBlock(map, cell);
    return block && isBare(*block) && !block->noFarm;
}

bool isBlankFarmland(const GameMap& map, MapCell cell) {
    const MAPBLOCK* block = unlockedBlock(map, cell);
    // A non-zero object id means that the farmland is already taken.
    return block && block->tileType == TileType::Farmland && block->objectId == 0;
}

bool isWaterable(const GameMap& map, MapCell cell) {
    const Crop* crop = unlockedBlock(map, cell) ? map.getCrop(cell.col, cell.row) : nullptr;
    return crop && crop->isWaterable();
}

bool isHarvestable(const GameMap& map, MapCell cell) {
    if (!unlockedBlock(map, cell)) {
        return false;
    }
    const Crop* crop = map.getCrop(cell.col, cell.row);
    const Tree* tree = map.getTree(cell.col, cell.row);
    const Flower* flower = map.getFlower(cell.col, cell.row);
    return (crop && crop->isHarvestable()) || (tree && tree->isHarvestable()) || (flower && flower->isMaxStage());
}

// Goes by the flower's own list of block types and, unlike isTillable, does not look at noFarm.
bool takesFlower(const GameMap& map, MapCell cell, const CropData& flower) {
    const MAPBLOCK* block = unlockedBlock(map, cell);
    return block && isBare(*block) && contains(flower.flowerList, static_cast<int>(block->blockType));
}

// For column 5, row 7 this scans columns 4 to 6 and rows 6 to 8. Absent neighbours are passed
// over, so the map's edge does not rule a tree out. Neighbours are judged by tileType alone, while
// the cell itself must also pass isTillable.
bool takesTree(const GameMap& map, MapCell cell) {
    for (int row = cell.row - 1; row <= cell.row + 1; ++row) {
        for (int col = cell.col - 1; col <= cell.col + 1; ++col) {
            if (const MAPBLOCK* near = map.getMapBlock(col, row); near && near->tileType != TileType::None) {
                return false;
            }
        }
    }
    return isTillable(map, cell);
}

}  // namespace kyv::ground
