/*
 * Chooses a wall's picture from the walls of the same type beside it and the groundless cells to
 * its left and right. `updateTileSprite` gathers both, `wallVariant` turns them into a number, and
 * `showVariant` shows that picture and refreshes the boundary.
 */
#include "world/objects/props/Wall.h"

#include "foundation/ItemType.h"
#include "world/GameMap.h"
#include "world/objects/props/WallVariant.h"

namespace kyv {

void Wall::setTypeId(int itemId, bool updateNeighbours, bool autoTile) {
    wallType = itemId;
    if (autoTile) {
        updateTileSprite(updateNeighbours);
    } else {
        // Without tiling the neighbours are left alone, whatever `updateNeighbours` says.
        showVariant(1);
    }
}

void Wall::showVariant(int variant) {
    const char* family = itemTypeOf(wallType) == ItemType::Wall ? "wall" : "roomwall";
    // An item id ending in 003 gives 3, without leading zeros.
    showFrame(fmt::format("{}_{}_{}", family, wallType % 1000, variant));
    updateBoundary();
}

void Wall::updateTileSprite(bool updateNeighbours) {
    Wall* const up = sameWallAt(mapCol, mapRow - 1);
    Wall* const down = sameWallAt(mapCol, mapRow + 1);
    Wall* const left = sameWallAt(mapCol - 1, mapRow);
    Wall* const right = sameWallAt(mapCol + 1, mapRow);
    const WallSurroundings around{up != nullptr,    down != nullptr, left != nullptr,
                                  right != nullptr, isLeftVoid(),    isRightVoid()};
    showVariant(wallVariant(itemTypeOf(wallType) == ItemType::Wall, mapCol, mapRow, around));
    for (Wall* neighbour : {up, down, left, right}) {
        if (neighbour && updateNeighbours) {
            // Passing false ends the recursion after the four direct neighbours.
            neighbour->updateTileSprite(false);
        }
    }
}

Wall* Wall::sameWallAt(int col, int row) const {
    // The top row never counts as a neighbour.
    const MAPBLOCK* cell = parentMap && row >= 1 ? parentMap->getMapBlock(col, row) : nullptr;
    if (!cell || cell->tileType != TileType::Wall) {
        return nullptr;
    }
    auto* wall = dynamic_cast<Wall*>(parentMap->getObject(MapObjectKind::Wall, cell->objectId));
    // A wall of another type does not join.
    return wall && wall->wallType == wallType ? wall : nullptr;
}

int Wall::voidCellsIn(int col) const {
    if (!parentMap || col < 0 || col >= parentMap->width) {
        // A column beyond the map's side counts as three cells without ground.
        return 3;
    }
    int count = 0;
    for (int row = mapRow - 1; row <= mapRow + 1; ++row) {
        const MAPBLOCK* cell = parentMap->getMapBlock(col, row);
        count += cell && cell->blockType == BlockType::None;
    }
    return count;
}

}  // namespace kyv
