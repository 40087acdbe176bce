#pragma once

#include "world/objects/MapObject.h"

namespace kyv {

/// One cell of wall, whose picture joins it to its neighbours of the same kind.
class Wall : public MapObject {
public:
    static Ref<Wall> create() { return make<Wall>(); }

    void setTypeId(int itemId, bool updateNeighbours, bool autoTile);
    void updateTileSprite(bool updateNeighbours);
    bool checkTileIsThis(int col, int row) const { return sameWallAt(col, row) != nullptr; }
    /// How many of the three cells on that side have no ground.
    int isLeftVoid() const { return voidCellsIn(mapCol - 1); }
    int isRightVoid() const { return voidCellsIn(mapCol + 1); }

    int wallType = 0;  ///< The item id.
    int beauty = 0;

private:
    Wall* sameWallAt(int col, int row) const;
    int voidCellsIn(int col) const;
    void showVariant(int variant);
};

}  // namespace kyv
