/*
 * Answers which map is which layer of the mines and keeps each layer's grid, both in memory and as
 * the packed bytes that go to the client and into the save. Layers are looked up in the Atlas
 * layouts, with the hall handled apart as layer 0. A grid is filled by `start` from its layout,
 * and after a load by `setBytes`, which relies on width and height being set already. The free
 * functions at the end check the map, and for single cells the position too, before they hand out
 * a reference into the account's state.
 */
#include "server/rules/mines/Mines.h"

#include <algorithm>

#include "server/rules/belongings/Belongings.h"

namespace server {
namespace {

// Low byte first, so 300 (0x012c) becomes 2c 01. Bits above the sixteenth are dropped.
void putWord(std::string& bytes, int word) {
    bytes.push_back(static_cast<char>(word & 0xff));
    bytes.push_back(static_cast<char>(word >> 8 & 0xff));
}

// Reads what `putWord` wrote; `offset + 1` must lie within `bytes`. The casts to unsigned char
// keep a byte of 0x80 or more from being sign-extended into the high half.
std::uint16_t wordAt(std::string_view bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[offset]) |
                                      static_cast<unsigned char>(bytes[offset + 1]) << 8);
}

const Layout::Mine* mineOf(const Request& request, int mapId) {
    for (const Layout& layout : request.tables.get<Atlas>().layouts) {
        if (layout.mapId == mapId && layout.mine) {
            return &*layout.mine;
        }
    }
    return nullptr;
}

// Clamps where a bare cast would wrap: 70000 becomes 65535, and -1 becomes 0.
std::uint16_t word(int value) { return static_cast<std::uint16_t>(std::clamp(value, 0, 0xffff)); }

}  // namespace

// Cells lie row by row: with a width of 20, column 3 of row 2 is index 43. The pointer goes stale
// once `cells` is assigned anew.
MineCell* MineLayer::at(Cell cell) {
    return contains(cell) ? &cells[static_cast<std::size_t>(cell.row) * width + cell.col] : nullptr;
}

// The cast is sound because the other overload changes nothing, and the result is const again.
const MineCell* MineLayer::at(Cell cell) const { return const_cast<MineLayer&>(*this).at(cell); }

std::string MineLayer::bytes() const {
    std::string bytes;
    bytes.reserve(cells.size() * kCellBytes);
    for (const MineCell& cell : cells) {
        bytes.push_back(static_cast<char>(cell.openIt));
        bytes.push_back(static_cast<char>(cell.locked));
        // This order fixes the offsets 2 to 14 that `setBytes` reads, so the two must change
        // together.
        for (const int value :
             {cell.secondType, cell.itemIndex, cell.hp, cell.hardness, cell.trapType, cell.spare, cell.rockId}) {
            putWord(bytes, value);
        }
    }
    return bytes;
}

bool MineLayer::setBytes(std::string_view bytes) {
    // Checked before `cells` is touched, so a refusal leaves the old grid. A grid of 10 by 8 needs
    // 1280 bytes.
    if (bytes.size() != static_cast<std::size_t>(std::max(width * height, 0)) * kCellBytes) {
        return false;
    }
    cells.assign(bytes.size() / kCellBytes, {});
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::string_view cell = bytes.substr(i * kCellBytes, kCellBytes);
        cells[i] = {static_cast<std::uint8_t>(cell[0]),
                    static_cast<std::uint8_t>(cell[1]),
                    wordAt(cell, 2),
                    wordAt(cell, 4),
                    wordAt(cell, 6),
                    wordAt(cell, 8),
                    wordAt(cell, 10),
                    wordAt(cell, 12),
                    wordAt(cell, 14)};
    }
    return true;
}

// Each layer's first grid is the package's layer map (maps/*.xml with a `layer`, baked into world/world.json): its
// rocks with their items' hit points and hardness, traps, and the stairs with their lock mission.
void MineLayer::start(Request& request, int mapId) {
    const Layout& layout = layoutOf(request, mapId);
    const Layout::Mine* mine = mineOf(request, mapId);
    require(mine != nullptr, "the map is no layer of the mines");
    width = layout.width;
    height = layout.height;
    cells.assign(static_cast<std::size_t>(width) * height, {});
    int rockId = 0;
    for (const Layout::Mine::Rock& rock : mine->rocks) {
        MineCell* cell = at(rock.cell);
        // A rock placed outside the grid is skipped and uses up no rock id.
        if (!cell) {
            continue;
        }
        // Hit points start at 1 or more, since `standing()` takes a rock with 0 for broken. Ids
        // count from 1 in the layout's order.
        const ItemInfo& item = catalogueOf(request).item(rock.itemId);
        *cell = {.secondType = 1,
                 .itemIndex = word(rock.itemId - kFirstRockItemId),
                 .hp = word(std::max(item.value(0), 1)),
                 .hardness = word(item.value(1)),
                 .trapType = word(rock.trap),
                 .rockId = word(++rockId)};
    }
    stairs = mine->stairs;
    lockValueId = mine->lockMission;
    lockPortal = lockValueId != 0;
    // Comes after the rocks, because filling a cell replaces it whole and would reset `locked` to
    // 0.
    if (MineCell* cell = at(stairs)) {
        cell->locked = lockPortal ? 1 : 0;
    }
}

std::optional<int> mineLayerOf(const Request& request, int mapId) {
    if (mapId == kMineHallMapId) {
        return 0;
    }
    const Layout::Mine* mine = mineOf(request, mapId);
    return mine ? std::optional(mine->layer) : std::nullopt;
}

std::optional<int> mapOfMineLayer(const Request& request, int layer) {
    if (layer == 0) {
        return kMineHallMapId;
    }
    for (const Layout& layout : request.tables.get<Atlas>().layouts) {
        if (layout.mine && layout.mine->layer == layer) {
            return layout.mapId;
        }
    }
    return std::nullopt;
}

const MineLayer& readMineLayer(Request& request, int mapId) {
    require(mineOf(request, mapId) != nullptr, "the map is no layer of the mines");
    // Called only for its refusal when the account lacks the map; the layout itself is not needed
    // here.
    layoutOf(request, mapId);
    return request.read<MineLayer>(mapId);
}

MineLayer& editMineLayer(Request& request, int mapId) {
    // Runs the same checks as reading, before the section is opened for change.
    readMineLayer(request, mapId);
    return request.edit<MineLayer>(mapId);
}

const MineCell& readMineCell(Request& request, int mapId, Cell cell) {
    const MineCell* found = readMineLayer(request, mapId).at(cell);
    require(found != nullptr, "the cell lies outside the layer");
    return *found;
}

MineCell& editMineCell(Request& request, int mapId, Cell cell) {
    MineCell* found = editMineLayer(request, mapId).at(cell);
    require(found != nullptr, "the cell lies outside the layer");
    return *found;
}

}  // namespace server
