#pragma once

#include <compare>
#include <cstdint>

#include "foundation/Tiles.h"

namespace kyv {

/// A cell's place in its map. Rows grow downwards.
struct MapCell {
    int col = 0;
    int row = 0;
    auto operator<=>(const MapCell&) const = default;
};

/// The ground of a cell.
enum class BlockType : std::uint8_t {
    None = 0,
    Grass = 1,
    Meadow = 2,
    Water = 3,
    DeepWater = 4,
    Sand = 5,
    Floor = 6,  ///< What mine rocks stand on.
    Shoal = 7,
    Reef = 8,
};

constexpr bool isWater(BlockType type) { return type == BlockType::Water || type == BlockType::DeepWater; }

/// What occupies a cell.
enum class TileType : std::uint8_t {
    None = 0,
    Building = 1,
    Farmland = 2,
    Stump = 3,
    Portal = 4,
    Tree = 5,
    Grass = 6,
    SolidBuilding = 7,
    Rock = 8,
    Crabcage = 9,
    Resource = 10,
    Structure = 11,
    Fixture = 12,
    Wall = 13,
    Trunk = 14,
    Marker = 15,
    Box = 16,
    Flower = 17,
    HuntingTrap = 18,
    Mine = 19,
    MinePortal = 20,
    LockedMinePortal = 21,
    Light = 22,
};

/// One cell of a map's block grid. The main thread writes it, holding the map's lock.
struct MAPBLOCK {
    bool blocked : 1 = false;
    BlockType blockType : 7 = BlockType::None;
    TileType tileType = TileType::None;
    std::uint16_t objectId = 0;    ///< The occupant's id within its kind; on a portal cell the portal's id.
    std::uint16_t noEdit : 1 = 0;  ///< The ground may not be changed.
    std::uint16_t noFarm : 1 = 0;  ///< Nothing may be hoed, sown or planted: water is near.
    std::uint16_t : 4;
    std::uint16_t roadType : 10 = 0;  ///< The road item's id modulo 1000, 0 for none.
    std::uint16_t carpetId = 0;
    std::uint16_t reserved = 0;
    std::uint16_t attachedId = 0;  ///< The light on a light cell, the decoration on a wall cell.

    bool isWater() const { return kyv::isWater(blockType); }
    bool hasRoad() const { return roadType != 0; }

    void setOccupant(TileType type, int id) {
        tileType = type;
        objectId = static_cast<std::uint16_t>(id);
    }
    /// Leaves `blocked` as it is.
    void clearOccupant() { setOccupant(TileType::None, 0); }
};
static_assert(sizeof(MAPBLOCK) == 12);

/// One cell of the grid that a mine layer keeps beside its block grid.
struct MineCell {
    std::uint8_t openIt = 0;
    std::uint8_t locked = 0;       ///< Of the stairs cell.
    std::uint16_t secondType = 0;  ///< 1 marks a breakable rock.
    std::uint16_t itemIndex = 0;   ///< The rock's item id minus 29000.
    std::uint16_t hp = 0;
    std::uint16_t hardness = 0;
    std::uint16_t trapType = 0;  ///< Also chooses the creature that jumps out.
    std::uint16_t reserved = 0;
    std::uint16_t rockId = 0;
};
static_assert(sizeof(MineCell) == 16);

/// How many facilities of each kind reach a cell.
struct FacilityRange {
    std::int8_t hoed = 0;
    std::int8_t waterWheels = 0;
    std::int8_t wells = 0;
    std::int8_t scarecrows = 0;
};

}  // namespace kyv
