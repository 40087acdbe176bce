/*
 * Builds a picture of one map, cell by cell, from everything that lies on it: ground, plants,
 * fixtures, boxes, snares, mine rock, portals and locked areas. The constructor lays these over
 * each other in a fixed order. A later occupant replaces an earlier one, while a cell once blocked
 * by an occupant or the ground stays blocked. `bytes` packs the finished grid, and `stamps` gives
 * the state of the sections it was built from, by which two moments can be compared.
 */
#include "server/rules/world/Grid.h"

#include "server/rules/belongings/Belongings.h"
#include "server/rules/mines/Mines.h"
#include "server/rules/snares/Snares.h"

namespace server {
namespace {

// What `at` answers beyond the edge, so a caller may ask for any cell and finds no room there.
constexpr Block kOutside{.blocked = true, .barren = true, .locked = true};
/// The lamps of the mines hang on walls, which the client then counts as lamps.
constexpr int kWallLampItemId = 38037;

void forEachCell(Cell first, Cell last, auto visit) {
    for (int row = first.row; row <= last.row; ++row) {
        for (int col = first.col; col <= last.col; ++col) {
            visit(Cell{col, row});
        }
    }
}

// The anchor is the first column and the highest row; the area runs to higher columns and lower
// rows. From column 5, row 8, an area 3 wide and 2 high covers columns 5 to 7 and rows 7 to 8.
void forEachCell(Cell anchor, int width, int height, auto visit) {
    forEachCell({anchor.col, anchor.row - height + 1}, {anchor.col + width - 1, anchor.row}, visit);
}

}  // namespace

// The order decides what a cell shows in the end. The ground comes first because it sets the size
// and the first blocked cells, and the portals come after all other occupants so that they stay
// visible.
Grid::Grid(Request& request, int mapId) {
    const Layout& layout = layoutOf(request, mapId);
    const MapState& map = readMap(request, mapId);
    const World& world = request.read<World>();
    const Atlas& atlas = request.tables.get<Atlas>();
    layGround(layout, map);
    addNature(map);
    addFixtures(request, map);
    for (const auto& [id, box] : world.boxes) {
        if (box.mapId == mapId) {
            // The portal id 0 means that a door in the box's footprint is not marked as a portal.
            occupy(atlas.footprint(box.itemId), box.cell, Occupant::Box, id, 0);
        }
    }
    const Snares& snares = request.read<Snares>();
    for (const auto& [id, cage] : snares.cages) {
        if (cage.mapId == mapId) {
            occupy(cage.cell, Occupant::CrabCage, id, false);
        }
    }
    for (const auto& [id, trap] : snares.traps) {
        if (trap.mapId == mapId) {
            occupy(trap.cell, Occupant::HuntingTrap, id, true);
        }
    }
    if (layout.mine) {
        addMine(request.read<MineLayer>(mapId));
    }
    for (const Layout::Gate& gate : layout.gates) {
        std::ranges::for_each(gate.cells, [&](Cell cell) { occupy(cell, Occupant::Portal, gate.portalId, false); });
    }
    for (const Cell cell : layout.exit) {
        occupy(cell, Occupant::Portal, world.maps.at(mapId).exitPortalId, false);
    }
    // Locking leaves the occupant alone, so what stands in a locked area can still be read.
    for (const auto& [id, area] : atlas.areas) {
        if (area.mapId == mapId && !world.unlockedAreas.contains(id)) {
            forEachCell(area.first, area.last, [this](Cell cell) { edit(cell).locked = true; });
        }
    }
}

// Gives the stamps of World, MapState and Snares in that order, and of MineLayer as a fourth on
// maps with a mine. If one of them has no stamp the whole answer is null, since a partial list
// would hide a change.
std::optional<std::vector<std::uint64_t>> Grid::stamps(Request& request, int mapId) {
    const bool mine = layoutOf(request, mapId).mine.has_value();
    // Called before the stamps are taken, so that whatever it may change already shows in them.
    readMap(request, mapId);
    std::vector<std::optional<std::uint64_t>> found = {request.stamp<World>(), request.stamp<MapState>(mapId),
                                                       request.stamp<Snares>()};
    if (mine) {
        found.push_back(request.stamp<MineLayer>(mapId));
    }
    std::vector<std::uint64_t> stamps;
    stamps.reserve(found.size());
    for (const std::optional<std::uint64_t> stamp : found) {
        if (!stamp) {
            return std::nullopt;
        }
        stamps.push_back(*stamp);
    }
    return stamps;
}

const Block& Grid::at(Cell cell) const { return contains(cell) ? blocks_[cell.row * width_ + cell.col] : kOutside; }

// Writes beyond the edge land in one spare block that `at` does not return. Footprints and the
// ring around water may therefore reach over the edge without a check.
Block& Grid::edit(Cell cell) { return contains(cell) ? blocks_[cell.row * width_ + cell.col] : beyond_; }

// Each block becomes six 16-bit words, low byte first, which makes the 12 bytes reserved. Only the
// low 16 bits of an id are sent.
std::string Grid::bytes() const {
    std::string bytes;
    bytes.reserve(blocks_.size() * 12);
    for (const Block& block : blocks_) {
        // Only the last three digits of the road's item id count. For 6 the low two bits give 2
        // and the rest gives 1, so the word is 2 + 256 = 258, and 64 more if the cell is barren.
        const int road = block.road % 1000;
        const int words[] = {
            static_cast<int>(block.ground) | block.blocked << 7 | static_cast<int>(block.occupant) << 8,
            block.id,
            (road & 3) | block.barren << 6 | (road >> 2) << 8,
            block.carpetId,
            0,
            block.pictureId,
        };
        for (const int word : words) {
            const char pair[] = {static_cast<char>(word), static_cast<char>(word >> 8)};
            bytes.append(pair, 2);
        }
    }
    return bytes;
}

void Grid::layGround(const Layout& layout, const MapState& map) {
    width_ = layout.width;
    height_ = layout.height;
    blocks_.resize(static_cast<std::size_t>(width_) * height_);
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        // The layout holds one digit per cell, row by row. `at` throws if there are fewer digits
        // than cells.
        blocks_[i].ground = static_cast<Ground>(layout.ground.at(i) - '0');
    }
    // The map's own changes have to be in before the loop below, which derives blocked and barren
    // from the ground.
    for (const auto& [cell, ground] : map.ground) {
        edit(cell).ground = ground;
    }
    forEachCell({0, 0}, {width_ - 1, height_ - 1}, [this](Cell cell) {
        Block& block = edit(cell);
        block.blocked = isWater(block.ground) || block.ground == Ground::Void || block.ground == Ground::Reef;
        // Adds to the flag instead of setting it, because water in a cell visited earlier may
        // already have marked this one.
        block.barren |= block.blocked || block.ground == Ground::Floor || block.ground == Ground::Shoal;
        if (isWater(block.ground)) {
            // Water makes its eight neighbours barren as well: from column 4, row 4, the square
            // covers columns and rows 3 to 5.
            forEachCell({cell.col - 1, cell.row + 1}, 3, 3, [this](Cell near) { edit(near).barren = true; });
        }
    });
    for (const auto& [cell, itemId] : map.roads) {
        edit(cell).road = itemId;
    }
    // Tilled soil has the id 0 until `addNature` puts the crop's id on the same cell.
    for (const Cell cell : map.farmland) {
        occupy(cell, Occupant::Farmland, 0, false);
    }
}

// Crops, flowers and grass can be walked over; trees, stumps, trunks and rocks block. Only
// resources may cover more than one cell.
void Grid::addNature(const MapState& map) {
    const auto add = [this](const auto& things, Occupant occupant, bool blocks) {
        for (const auto& [id, thing] : things) {
            occupy(thing.cell, occupant, id, blocks);
        }
    };
    add(map.crops, Occupant::Farmland, false);
    add(map.flowers, Occupant::Flower, false);
    add(map.grass, Occupant::Grass, false);
    add(map.trees, Occupant::Tree, true);
    add(map.stumps, Occupant::Stump, true);
    for (const auto& [id, resource] : map.resources) {
        const Occupant occupant = placedAs(resource.itemId) == Placed::Trunk ? Occupant::Trunk : Occupant::Rock;
        forEachCell(resource.cell, resource.width, resource.height,
                    [&, id = id](Cell cell) { occupy(cell, occupant, id, true); });
    }
}

// Only rock that still stands is marked, so cells already dug out keep what the ground gave them.
void Grid::addMine(const MineLayer& layer) {
    for (int row = 0; row < layer.height; ++row) {
        for (int col = 0; col < layer.width; ++col) {
            if (layer.at({col, row})->standing()) {
                occupy({col, row}, Occupant::Mine, 0, true);
            }
        }
    }
}

// Walls must come before pictures, because a lamp changes only the occupant: the block then counts
// as a lamp but keeps the wall's id, with the picture's id beside it.
void Grid::addFixtures(Request& request, const MapState& map) {
    for (const auto& [id, wall] : map.walls) {
        occupy(wall.cell, Occupant::Wall, id, true);
    }
    for (const auto& [id, picture] : map.pictures) {
        Block& block = edit(picture.cell);
        block.pictureId = id;
        if (picture.itemId == kWallLampItemId) {
            block.occupant = Occupant::Lamp;
        }
    }
    for (const auto& [id, carpet] : map.carpets) {
        const ItemInfo& item = catalogueOf(request).item(carpet.itemId);
        // The item's second and third values are the carpet's width and height. The occupant is
        // untouched, so furniture and carpet can share a cell.
        forEachCell(carpet.cell, item.value(1), item.value(2), [&](Cell cell) { edit(cell).carpetId = id; });
    }
    for (const auto& [id, building] : map.buildings) {
        const Footprint& footprint = request.tables.get<Atlas>().footprint(building.itemId);
        occupy(footprint, building.cell, Occupant::Building, id, building.portalId);
    }
}

// The last caller decides occupant and id, but `blocks` can only add: something that does not
// block, laid on water, leaves the cell blocked.
void Grid::occupy(Cell cell, Occupant occupant, int id, bool blocks) {
    Block& block = edit(cell);
    block.occupant = occupant;
    block.id = id;
    block.blocked |= blocks;
}

// The door is handled after the building's own cells, so that a door cell ends up as the portal.
// Without a portal it stays a plain part of the building. The blocking flag counts even for cells
// that do not belong to the building.
void Grid::occupy(const Footprint& footprint, Cell anchor, Occupant occupant, int id, int portalId) {
    footprint.forEach(anchor, [&](Cell cell, char flags) {
        if (flags & Footprint::kBelongs) {
            occupy(cell, occupant, id, false);
        }
        if ((flags & Footprint::kDoor) && portalId != 0) {
            occupy(cell, Occupant::Portal, portalId, false);
        }
        edit(cell).blocked |= (flags & Footprint::kBlocks) != 0;
    });
}

}  // namespace server
