#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "server/core/Crypto.h"
#include "server/rules/world/World.h"

// The mines under the town: how deep each account has been, and the grid of every layer as it has left it.
//
// The rules of the mines are cut by feature, one file each, and no two answer one command:
// - MineRules.cpp (the layers): 371, 284, 285, 286, 288, 268, 308 and 316.
// - the rocks: the pickaxe's USE_TOOL (3) on a mine cell, answered by 287; the chests, 304.
// - the puzzles: 305 (stones), 349 (gears), 360 (doors), 374, 375 (the lists of gears and doors) and 376 (layer 30).
// - LampRules.cpp: 298 (lighting one) and 303 (the lit lamps of a map), and mission 164's objective.
namespace server {

/// The entrance hall, layer 0: it has the lift and the stairs to the first layer, and no grid.
inline constexpr int kMineHallMapId = 132;
inline constexpr int kMineTicketItemId = 67001;
inline constexpr int kMineEntranceItemId = 22064;
/// Rock item ids are this plus a cell's `itemIndex`.
inline constexpr int kFirstRockItemId = 29000;

/// One cell of a layer's grid. The client reads it as sixteen little-endian bytes, in the order of the members.
struct MineCell {
    std::uint8_t openIt = 0;  ///< The chest of the cell has been opened.
    std::uint8_t locked = 0;  ///< Of the stairs cell: they are locked.
    /// 1 while something stands on the cell: a rock, an ore, a chest or a stone.
    std::uint16_t secondType = 0;
    std::uint16_t itemIndex = 0;
    /// Hits that it still takes; 0 once broken.
    std::uint16_t hp = 0;
    std::uint16_t hardness = 0;
    std::uint16_t trapType = 0;
    std::uint16_t spare = 0;
    /// The id under which the client keeps its rock; unique within the layer.
    std::uint16_t rockId = 0;

    int itemId() const { return kFirstRockItemId + itemIndex; }
    bool standing() const { return secondType == 1 && hp > 0; }
};

/// A layer of one account. It starts as the package's layer map describes it (Layout::Mine), and keeps what the
/// player has broken, opened, pushed and turned since. The lit lamps are kept apart, for every map (LampRules.cpp).
struct MineLayer {
    static constexpr std::string_view kSection = "mineLayer";
    static constexpr std::size_t kCellBytes = 16;

    int width = 0;
    int height = 0;
    /// Row by row.
    std::vector<MineCell> cells;
    /// The stairs down, under the rock of this cell.
    Cell stairs;
    /// The mission that opens the stairs ("lockValueId"); 0 when finding them is enough.
    int lockValueId = 0;
    /// The stairs wait for that mission ("lockPortal").
    bool lockPortal = false;
    /// Gears and doors by their building ids: turned on, or open.
    std::map<int, bool> gears;
    std::map<int, bool> doors;

    bool contains(Cell cell) const { return cell.col >= 0 && cell.col < width && cell.row >= 0 && cell.row < height; }
    /// Null outside the grid.
    MineCell* at(Cell cell);
    const MineCell* at(Cell cell) const;
    /// The grid as the client reads it.
    std::string bytes() const;
    /// False, and nothing changes, unless there are sixteen bytes for each cell.
    bool setBytes(std::string_view bytes);

    /// The cells are saved in Base64, as the client is sent them.
    void fields(auto& field) {
        std::string packed = crypto::base64(bytes());
        field("width", width)("height", height)("cells", packed)("stairs", stairs)("lockValueId", lockValueId);
        field("lockPortal", lockPortal)("gears", gears)("doors", doors);
        if constexpr (std::same_as<std::remove_cvref_t<decltype(field)>, codec::FieldReader>) {
            setBytes(crypto::fromBase64(packed));
        }
    }
    void start(Request& request, int mapId);
};

/// How deep the account has been.
struct Mines {
    static constexpr std::string_view kSection = "mines";

    /// The deepest layer whose stairs the account has opened with its lock mission; the lift goes down to every fifth
    /// layer up to it.
    int deepest = 0;

    void fields(auto& field) { field("deepest", deepest); }
};

/// The layer of a map: 0 for the hall, nothing for a map outside the mines.
std::optional<int> mineLayerOf(const Request& request, int mapId);
/// The map of a layer; nothing when the package has no such layer.
std::optional<int> mapOfMineLayer(const Request& request, int layer);

/// A map that is no layer with a grid, or that the account does not have, refuses the request.
const MineLayer& readMineLayer(Request& request, int mapId);
MineLayer& editMineLayer(Request& request, int mapId);
/// The cell of a layer. A cell outside its grid refuses the request.
const MineCell& readMineCell(Request& request, int mapId, Cell cell);
MineCell& editMineCell(Request& request, int mapId, Cell cell);

}  // namespace server
