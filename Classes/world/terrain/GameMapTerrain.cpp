/*
 * Chooses the pictures of a map's ground from its blocks and applies edits to those blocks. A full
 * refresh lays whole layers from a `CellValues` snapshot, while an edit re-lays one cell and its
 * neighbours through `setTile`; both end in `showTile`, so they must agree on which cells belong
 * together. Blocks have to be changed before tiles are laid, because masks are read from the
 * blocks and not from the pictures. `generateTerrainSprite` then commits a layer together with its
 * overlay.
 */
#include "foundation/ui/MsgMgr.h"
#include "systems/game/RequestHooks.h"
#include "systems/items/ItemProvider.h"
#include "world/GameMap.h"
#include "world/terrain/Autotile.h"
#include "world/terrain/TileLayer.h"

namespace kyv {
namespace {

const std::string kBaseName = "base";
const std::string kFarmName = "farm";
/// Stands for the water's pictures among the grounds of a layer.
constexpr std::string_view kWaterName = "water";

std::string terrainName(std::size_t index) { return fmt::format("terrain_{}", index + 1); }

/// The names of the roads' frames, by road type.
std::map<int, std::string> roadNames() {
    // The type is the item id's last three digits, as in `spawnRoadtile`: id 12003 would give type
    // 3 and "road_12003". Type 0 is left out because it marks a cell without a road. If two items
    // share a type, the later one in the list names it.
    std::map<int, std::string> names;
    for (const Item* road : ItemProvider::instance->getItemListByType(ItemType::Road1x1)) {
        if (const int type = road->itemId % 1000; type != 0) {
            names[type] = fmt::format("road_{}", road->itemId);
        }
    }
    return names;
}

template <class Test>
bool anyNeighbour(const GameMap& map, int col, int row, Test test) {
    // Cells beyond the map's edge have no block and never count. The cell itself is not tested.
    return std::ranges::any_of(kNeighbourOffsets, [&](MapCell offset) {
        const MAPBLOCK* block = map.getMapBlock(col + offset.col, row + offset.row);
        return block && test(*block);
    });
}

bool isBesideWater(const GameMap& map, int col, int row) {
    return anyNeighbour(map, col, row, [](const MAPBLOCK& block) { return block.isWater(); });
}

/// Why the cell may not take that ground; null when it may.
const char* editRefusal(const GameMap& map, int col, int row, BlockType newType) {
    // The first test that fails decides the message. The null test has to stay ahead of the lines
    // that read the block.
    const MAPBLOCK* block = map.getMapBlock(col, row);
    if (map.isLocked(col, row)) {
        return "该区域尚未解锁！";
    }
    if (!block || block->noEdit) {
        return "该区域不可编辑！";
    }
    if (block->carpetId != 0) {
        return "请先移除地毯！";
    }
    if (block->hasRoad()) {
        return "请先移除地板！";
    }
    if (block->tileType != TileType::None) {
        return "该先移除地块设施！";
    }
    // Keeps the same rule as `editMap`, which turns the dry neighbours of new water into grass.
    if ((newType == BlockType::Meadow || newType == BlockType::Sand) && isBesideWater(map, col, row)) {
        return "水域周围不可布置此地块！";
    }
    const auto isInTheWay = [](const MAPBLOCK& next) {
        return next.noEdit || next.hasRoad() || next.carpetId != 0 ||
               (!next.isWater() && next.tileType != TileType::None);
    };
    // Flooding turns dry neighbours into grass, so nothing may stand on them. A water neighbour
    // may have a tile type, and a cell that is already water skips the test.
    if (isWater(newType) && !block->isWater() && anyNeighbour(map, col, row, isInTheWay)) {
        return "水面地块周围必须空旷！";
    }
    return nullptr;
}

/// Shows the cell's picture in `ground` and its overlay, given whether the cell itself belongs and which of its
/// neighbours do.
void showTile(TileLayer& ground, TileLayer& overlay, int col, int row, bool base, std::string_view name, bool belongs,
              int mask) {
    const int variant = tileVariant(col, row);
    if (!belongs) {
        if (base) {
            ground.put(
                col, row, kWaterName, variant, [&] { return waterFrameName(variant); }, TileFit::Water);
            overlay.remove(col, row);
        }
        // Other layers keep what the cell shows. The retile functions try several grounds on one
        // cell, and a ground that does not match must not wipe out the one that does. Clearing an
        // old picture is therefore the caller's job, through `removeTile` or a reset.
        return;
    }
    // The key, the name and the overlay test all need the reduced mask. Partial masks stay below
    // 255 and whole cells start at 256, so keys cannot collide: variant 10 gives 276, or 277 on
    // the base.
    mask = reduceMask(mask);
    // The key tells apart what the name does: the mask, and for a whole cell its variant and whether it is the base.
    const std::uint32_t key = mask == kFullMask ? kFullMask + 1 + variant * 2 + (base ? 1 : 0) : mask;
    ground.put(
        col, row, name, key, [&] { return tileFrameName(name, base, mask, variant); }, TileFit::Ground);
    if (hasOverlay(mask, base)) {
        overlay.put(
            col, row, name, mask, [&] { return overlayFrameName(name, mask); }, TileFit::Overlay);
    } else {
        // A changed neighbour can take an overlay away. Mask 26 has one, but once the cell below
        // joins, the mask is 90, which has none.
        overlay.remove(col, row);
    }
}

/// A value for each cell of a map, and `beyond` on a rim around it, for laying a whole layer: a cell belongs to the
/// ground of a value where it holds that value, as `setTile`'s test would say, without a call for each neighbour.
class CellValues {
public:
    template <class ValueOf>
    CellValues(const GameMap& map, std::uint16_t beyond, ValueOf valueOf)
        : stride_(map.width + 2), values_(static_cast<std::size_t>(stride_) * (map.height + 2), beyond) {
        // Turns each neighbour into a distance within the flat array. On a map 10 wide the stride
        // is 12, so up-left is -13 and down-right is 13. Cell (0, 0) sits at index 13, and its
        // up-left neighbour at 0, the first rim cell.
        for (std::size_t bit = 0; bit < kNeighbourOffsets.size(); ++bit) {
            neighbours_[bit] = std::ptrdiff_t{kNeighbourOffsets[bit].row} * stride_ + kNeighbourOffsets[bit].col;
        }
        for (int row = 0; row < map.height; ++row) {
            for (int col = 0; col < map.width; ++col) {
                values_[indexOf(col, row)] = valueOf(*map.getMapBlock(col, row));
            }
        }
    }

    bool holds(int col, int row, std::uint16_t value) const { return values_[indexOf(col, row)] == value; }
    /// Bit i for the neighbour at `kNeighbourOffsets[i]` that holds the value.
    int mask(int col, int row, std::uint16_t value) const {
        // The cell must lie inside the map. The rim is one cell deep, so from there all eight
        // reads stay within the array without a bounds check.
        const std::uint16_t* middle = values_.data() + indexOf(col, row);
        int mask = 0;
        for (std::size_t bit = 0; bit < neighbours_.size(); ++bit) {
            mask |= (middle[neighbours_[bit]] == value ? 1 : 0) << bit;
        }
        return mask;
    }

private:
    std::size_t indexOf(int col, int row) const {
        return static_cast<std::size_t>(row + 1) * stride_ + static_cast<std::size_t>(col + 1);
    }

    // Must be declared before `values_`, whose size is computed from it during construction.
    int stride_;
    std::vector<std::uint16_t> values_;
    std::array<std::ptrdiff_t, kNeighbourOffsets.size()> neighbours_{};
};

}  // namespace

// Tiling

bool GameMap::checkBase(int col, int row, int) const {
    // Land runs to the map's edge without a shore.
    const MAPBLOCK* block = getMapBlock(col, row);
    return !block || block->blockType == BlockType::Grass || block->blockType == BlockType::Meadow ||
           block->blockType == BlockType::Sand;
}

// Beyond the edge the answer is no, unlike in `checkBase`, so these grounds end with a border at
// the map's edge. The four checks share one signature for `setTile`, and those with an unnamed
// last parameter ignore the value.
bool GameMap::checkOverlay(int col, int row, int blockType) const {
    const MAPBLOCK* block = getMapBlock(col, row);
    return block && static_cast<int>(block->blockType) == blockType;
}

bool GameMap::checkFarm(int col, int row, int) const {
    const MAPBLOCK* block = getMapBlock(col, row);
    return block && block->tileType == TileType::Farmland;
}

// Type 0 would match every cell without a road. `retileRoads` passes only the types from
// `roadNames`, which leaves 0 out.
bool GameMap::checkRoadFloor(int col, int row, int roadType) const {
    const MAPBLOCK* block = getMapBlock(col, row);
    return block && block->roadType == roadType;
}

void GameMap::setTile(int col, int row, bool recurse, bool base, const std::string& name, TerrainLayer which,
                      CellPredicate belongs, int value) {
    // Needed for the recursion too: `checkBase` says yes beyond the edge, so `setTile` is called
    // for cells that do not exist.
    if (!isInside(col, row)) {
        return;
    }
    // Builds the mask from the blocks and, with `recurse`, re-lays each neighbour that belongs,
    // since its own mask may have changed. The inner calls pass false, so the work stops one cell
    // away, at nine cells at most. Neighbours that do not belong need no new picture on account of
    // this ground.
    int mask = 0;
    int bit = 1;
    for (const MapCell& offset : kNeighbourOffsets) {
        if ((this->*belongs)(col + offset.col, row + offset.row, value)) {
            mask |= bit;
            if (recurse) {
                setTile(col + offset.col, row + offset.row, false, base, name, which, belongs, value);
            }
        }
        bit <<= 1;
    }
    showTile(layer(which), layer(overlayOf(which)), col, row, base, name, (this->*belongs)(col, row, value), mask);
}

void GameMap::removeTile(TerrainLayer which, int col, int row) {
    layer(which).remove(col, row);
    // `which` has to be a main layer, because `overlayOf` simply adds one.
    layer(overlayOf(which)).remove(col, row);
}

void GameMap::generateTerrainSprite(TerrainLayer which) {
    // Main layers have even numbers, so clearing the lowest bit accepts either layer of a pair:
    // TerrainOverlay, 3, becomes Terrain, 2.
    const auto ground = static_cast<TerrainLayer>(static_cast<int>(which) & ~1);
    layer(ground).commit();
    layer(overlayOf(ground)).commit();
}

std::string_view GameMap::getTerrainFrameName(TerrainLayer which, int col, int row) const {
    const SpriteFrame* frame = layer(which).frameAt(col, row);
    // The view borrows the frame's own name and must not outlive the frame. It is empty where the
    // cell shows nothing.
    return frame ? std::string_view{frame->name} : std::string_view();
}

void GameMap::setVisible(bool visible) {
    // A map refreshed while hidden has its ground laid here, before it comes into view.
    if (visible && groundPending_) {
        layPendingGround();
    }
    Layer::setVisible(visible);
}

void GameMap::refreshMap() {
    // An interior's floor comes from its map file, and stays.
    for (int index = isOutdoor() ? 0 : 1; index < kTerrainLayerCount; ++index) {
        terrain_[index]->reset(width, height);
    }
    // The layers are emptied at once, but a hidden map puts off the costly laying until
    // `layPendingGround` runs.
    groundPending_ = true;
    if (isVisible()) {
        layPendingGround();
    }
    if (mapId == kMineEntranceMapId) {
        refreshPortal();
    }
}

void GameMap::layPendingGround() const {
    groundPending_ = false;
    // Laying the ground changes only its layers' pictures, which a reader of an unchanging map may be the first to
    // ask for.
    auto& map = const_cast<GameMap&>(*this);
    if (isOutdoor()) {
        map.refreshBase();
        map.refreshOverlay();
    }
    map.refreshFarm();
    map.refreshRoad();
}

// Each of these lays the whole layer as `setTile` would lay each of its cells in turn.

void GameMap::refreshBase() {
    // Must name the same block types as `checkBase`, and the rim's 1 matches its yes beyond the
    // edge. Otherwise a later edit would join cells differently from a full refresh.
    const CellValues land(*this, 1, [](const MAPBLOCK& block) {
        return block.blockType == BlockType::Grass || block.blockType == BlockType::Meadow ||
                       block.blockType == BlockType::Sand
                   ? 1
                   : 0;
    });
    TileLayer& ground = layer(TerrainLayer::Base);
    TileLayer& overlay = layer(TerrainLayer::BaseOverlay);
    forEachCell([&](int col, int row, const MAPBLOCK& block) {
        // A block of type None gets no picture at all; the other blocks that are not land get
        // water from `showTile`.
        if (block.blockType != BlockType::None) {
            showTile(ground, overlay, col, row, true, kBaseName, land.holds(col, row, 1), land.mask(col, row, 1));
        }
    });
    generateTerrainSprite(TerrainLayer::Base);
}

void GameMap::refreshOverlay() {
    // No ground's value, since nothing lies over the map's edge.
    constexpr std::uint16_t kBeyond = 0xffff;
    const CellValues grounds(*this, kBeyond, [](const MAPBLOCK& block) { return static_cast<int>(block.blockType); });
    TileLayer& ground = layer(TerrainLayer::Terrain);
    TileLayer& overlay = layer(TerrainLayer::TerrainOverlay);
    // A block has one type, so no cell is written by two passes and the order of the grounds does
    // not affect the result.
    for (std::size_t index = 0; index < kBlockTypeList.size(); ++index) {
        const BlockType type = kBlockTypeList[index];
        const auto value = static_cast<std::uint16_t>(type);
        const std::string name = terrainName(index);
        forEachCell([&](int col, int row, const MAPBLOCK& block) {
            if (block.blockType == type) {
                showTile(ground, overlay, col, row, false, name, true, grounds.mask(col, row, value));
            }
        });
    }
    generateTerrainSprite(TerrainLayer::Terrain);
}

void GameMap::refreshFarm() {
    // The rim is 0, as `checkFarm` says no beyond the edge, so a field at the border of the map is
    // drawn with its own border.
    const CellValues farmland(*this, 0,
                              [](const MAPBLOCK& block) { return block.tileType == TileType::Farmland ? 1 : 0; });
    TileLayer& ground = layer(TerrainLayer::Farm);
    TileLayer& overlay = layer(TerrainLayer::FarmOverlay);
    // Cells without farmland are passed over, not cleared, so the layer has to be empty
    // beforehand. `refreshMap` resets it first.
    forEachCell([&](int col, int row, const MAPBLOCK& block) {
        if (block.tileType == TileType::Farmland) {
            showTile(ground, overlay, col, row, false, kFarmName, true, farmland.mask(col, row, 1));
        }
    });
    generateTerrainSprite(TerrainLayer::Farm);
}

void GameMap::refreshRoad() {
    const std::map<int, std::string> names = roadNames();
    // A road's type is never 0, the value beyond the edge.
    const CellValues roads(*this, 0, [](const MAPBLOCK& block) { return block.roadType; });
    TileLayer& ground = layer(TerrainLayer::Road);
    TileLayer& overlay = layer(TerrainLayer::RoadOverlay);
    forEachCell([&](int col, int row, const MAPBLOCK& block) {
        if (!block.hasRoad()) {
            return;
        }
        // A road type that no item names is left without a picture.
        if (const auto road = names.find(block.roadType); road != names.end()) {
            showTile(ground, overlay, col, row, false, road->second, true,
                     roads.mask(col, row, static_cast<std::uint16_t>(road->first)));
        }
    });
    generateTerrainSprite(TerrainLayer::Road);
}

// Each of these three shows one changed cell and joins its neighbours up again.

void GameMap::retileFarm(int col, int row) {
    // If the farmland is gone, `setTile` only re-lays the neighbours and leaves this cell alone,
    // so its old picture has to be removed first.
    removeTile(TerrainLayer::Farm, col, row);
    setTile(col, row, true, false, kFarmName, TerrainLayer::Farm, &GameMap::checkFarm, 0);
    generateTerrainSprite(TerrainLayer::Farm);
}

void GameMap::retileRoads(int col, int row) {
    removeTile(TerrainLayer::Road, col, row);
    // Goes through all the types, not just the new one. When type 3 gives way to type 5, the pass
    // for 3 redraws the neighbours that lost a connection, and the pass for 5 draws the cell and
    // joins it to its own kind.
    for (const auto& [type, name] : roadNames()) {
        setTile(col, row, true, false, name, TerrainLayer::Road, &GameMap::checkRoadFloor, type);
    }
    generateTerrainSprite(TerrainLayer::Road);
}

void GameMap::retileTerrain(int col, int row) {
    removeTile(TerrainLayer::Terrain, col, row);
    // Grass is not in the list, so a cell turned to grass stays empty on this layer while the
    // neighbours of its former ground close their borders.
    for (std::size_t index = 0; index < kBlockTypeList.size(); ++index) {
        setTile(col, row, true, false, terrainName(index), TerrainLayer::Terrain, &GameMap::checkOverlay,
                static_cast<int>(kBlockTypeList[index]));
    }
    generateTerrainSprite(TerrainLayer::Terrain);
}

// Editing

void GameMap::spawnRoadtile(int col, int row, int itemId) {
    if (!acceptsItem("road", itemId, col, row)) {
        return;
    }
    const auto held = lock();
    // Set before the retiling, which reads the type back from the block and finds its frames under
    // the same remainder in `roadNames`.
    getMapBlock(col, row)->roadType = itemId % 1000;
    retileRoads(col, row);
}

bool GameMap::checkMapEditable(int col, int row, BlockType newType) const {
    // A refusal also shows a toast, so this suits a player's attempt better than a silent query.
    // `editMap` does not repeat these tests.
    const char* refusal = editRefusal(*this, col, row, newType);
    if (refusal) {
        showToast(refusal);
    }
    return !refusal;
}

void GameMap::editMap(int col, int row, BlockType newType, bool withNeighbours) {
    MAPBLOCK* block = getMapBlock(col, row);
    if (!block || block->blockType == newType) {
        return;
    }
    // The nested `editMap` and `updateFarmlock` calls below take the lock again while it is held,
    // so it has to allow nesting on one thread.
    const auto held = lock();
    const bool flooded = isWater(newType);
    // Has to look at the block before its type is overwritten. Exchanging grass, meadow and sand
    // leaves the answers of `checkBase` as they were, so the base is re-laid only when water comes
    // or goes.
    const bool shoreMoves = flooded || block->isWater();
    block->blockType = newType;
    block->blocked = flooded;
    // With |= a lock that is already set survives. Flooding relies on this: it sets a neighbour's
    // `noFarm` just before the nested call that turns that neighbour into grass.
    block->noFarm |= flooded;
    if (shoreMoves) {
        setTile(col, row, true, true, kBaseName, TerrainLayer::Base, &GameMap::checkBase, 0);
        generateTerrainSprite(TerrainLayer::Base);
    }
    retileTerrain(col, row);

    for (const MapCell offset : kNeighbourOffsets) {
        const MapCell cell{col + offset.col, row + offset.row};
        MAPBLOCK* next = getMapBlock(cell.col, cell.row);
        if (!withNeighbours || !next) {
            continue;
        }
        if (!flooded) {
            // Once this cell is dry, a neighbour may still touch other water, so its lock is
            // worked out afresh and not just cleared.
            updateFarmlock(cell.col, cell.row);
            continue;
        }
        // Only grass has a shore.
        next->noFarm = true;
        if (!next->isWater()) {
            // Passing false keeps the nested edit to that one cell. A neighbour that is grass
            // already returns at once and reports nothing.
            editMap(cell.col, cell.row, BlockType::Grass, false);
        }
    }
    // Nested edits report themselves, so the neighbours turned to grass are reported before this
    // cell.
    RequestHooks::instance->changeMapBlock(col, row, static_cast<int>(newType));
}

void GameMap::updateFarmlock(int col, int row) {
    if (MAPBLOCK* block = getMapBlock(col, row)) {
        const auto held = lock();
        block->noFarm = isBesideWater(*this, col, row);
    }
}

}  // namespace kyv
