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
    if ((newType == BlockType::Meadow || newType == BlockType::Sand) && isBesideWater(map, col, row)) {
        return "水域周围不可布置此地块！";
    }
    const auto isInTheWay = [](const MAPBLOCK& next) {
        return next.noEdit || next.hasRoad() || next.carpetId != 0 ||
               (!next.isWater() && next.tileType != TileType::None);
    };
    if (isWater(newType) && !block->isWater() && anyNeighbour(map, col, row, isInTheWay)) {
        return "水面地块周围必须空旷！";
    }
    return nullptr;
}

}  // namespace

// Tiling

bool GameMap::checkBase(int col, int row, int) const {
    // Land runs to the map's edge without a shore.
    const MAPBLOCK* block = getMapBlock(col, row);
    return !block || block->blockType == BlockType::Grass || block->blockType == BlockType::Meadow ||
           block->blockType == BlockType::Sand;
}

bool GameMap::checkOverlay(int col, int row, int blockType) const {
    const MAPBLOCK* block = getMapBlock(col, row);
    return block && static_cast<int>(block->blockType) == blockType;
}

bool GameMap::checkFarm(int col, int row, int) const {
    const MAPBLOCK* block = getMapBlock(col, row);
    return block && block->tileType == TileType::Farmland;
}

bool GameMap::checkRoadFloor(int col, int row, int roadType) const {
    const MAPBLOCK* block = getMapBlock(col, row);
    return block && block->roadType == roadType;
}

void GameMap::setTile(int col, int row, bool recurse, bool base, const std::string& name, TerrainLayer which,
                      CellPredicate belongs, int value) {
    if (!isInside(col, row)) {
        return;
    }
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

    TileLayer& ground = layer(which);
    TileLayer& overlay = layer(overlayOf(which));
    const int variant = tileVariant(col, row);
    if (!(this->*belongs)(col, row, value)) {
        if (base) {
            ground.put(
                col, row, kWaterName, variant, [&] { return waterFrameName(variant); }, TileFit::Water);
            overlay.remove(col, row);
        }
        return;
    }
    mask = reduceMask(mask);
    // The key tells apart what the name does: the mask, and for a whole cell its variant and whether it is the base.
    const std::uint32_t key = mask == kFullMask ? kFullMask + 1 + variant * 2 + (base ? 1 : 0) : mask;
    ground.put(
        col, row, name, key, [&] { return tileFrameName(name, base, mask, variant); }, TileFit::Ground);
    if (hasOverlay(mask, base)) {
        overlay.put(
            col, row, name, mask, [&] { return overlayFrameName(name, mask); }, TileFit::Overlay);
    } else {
        overlay.remove(col, row);
    }
}

void GameMap::removeTile(TerrainLayer which, int col, int row) {
    layer(which).remove(col, row);
    layer(overlayOf(which)).remove(col, row);
}

void GameMap::generateTerrainSprite(TerrainLayer which) {
    const int ground = static_cast<int>(which) & ~1;
    terrain_[ground]->commit();
    terrain_[ground + 1]->commit();
}

std::string_view GameMap::getTerrainFrameName(TerrainLayer which, int col, int row) const {
    const SpriteFrame* frame = layer(which).frameAt(col, row);
    return frame ? std::string_view{frame->name} : std::string_view();
}

void GameMap::refreshMap() {
    // An interior's floor comes from its map file, and stays.
    for (int index = isOutdoor() ? 0 : 1; index < kTerrainLayerCount; ++index) {
        terrain_[index]->reset(width, height);
    }
    if (isOutdoor()) {
        refreshBase();
        refreshOverlay();
    }
    refreshFarm();
    refreshRoad();
    if (mapId == kMineEntranceMapId) {
        refreshPortal();
    }
}

void GameMap::refreshBase() {
    forEachCell([this](int col, int row, const MAPBLOCK& block) {
        if (block.blockType != BlockType::None) {
            setTile(col, row, false, true, kBaseName, TerrainLayer::Base, &GameMap::checkBase, 0);
        }
    });
    generateTerrainSprite(TerrainLayer::Base);
}

void GameMap::refreshOverlay() {
    for (std::size_t index = 0; index < kBlockTypeList.size(); ++index) {
        const BlockType type = kBlockTypeList[index];
        const std::string name = terrainName(index);
        forEachCell([&](int col, int row, const MAPBLOCK& block) {
            if (block.blockType == type) {
                setTile(col, row, false, false, name, TerrainLayer::Terrain, &GameMap::checkOverlay,
                        static_cast<int>(type));
            }
        });
    }
    generateTerrainSprite(TerrainLayer::Terrain);
}

void GameMap::refreshFarm() {
    forEachCell([this](int col, int row, const MAPBLOCK& block) {
        if (block.tileType == TileType::Farmland) {
            setTile(col, row, false, false, kFarmName, TerrainLayer::Farm, &GameMap::checkFarm, 0);
        }
    });
    generateTerrainSprite(TerrainLayer::Farm);
}

void GameMap::refreshRoad() {
    const std::map<int, std::string> names = roadNames();
    forEachCell([&](int col, int row, const MAPBLOCK& block) {
        if (!block.hasRoad()) {
            return;
        }
        if (const auto road = names.find(block.roadType); road != names.end()) {
            setTile(col, row, false, false, road->second, TerrainLayer::Road, &GameMap::checkRoadFloor, road->first);
        }
    });
    generateTerrainSprite(TerrainLayer::Road);
}

// Each of these three shows one changed cell and joins its neighbours up again.

void GameMap::retileFarm(int col, int row) {
    removeTile(TerrainLayer::Farm, col, row);
    setTile(col, row, true, false, kFarmName, TerrainLayer::Farm, &GameMap::checkFarm, 0);
    generateTerrainSprite(TerrainLayer::Farm);
}

void GameMap::retileRoads(int col, int row) {
    removeTile(TerrainLayer::Road, col, row);
    for (const auto& [type, name] : roadNames()) {
        setTile(col, row, true, false, name, TerrainLayer::Road, &GameMap::checkRoadFloor, type);
    }
    generateTerrainSprite(TerrainLayer::Road);
}

void GameMap::retileTerrain(int col, int row) {
    removeTile(TerrainLayer::Terrain, col, row);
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
    getMapBlock(col, row)->roadType = itemId % 1000;
    retileRoads(col, row);
}

bool GameMap::checkMapEditable(int col, int row, BlockType newType) const {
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
    const auto held = lock();
    const bool flooded = isWater(newType);
    const bool shoreMoves = flooded || block->isWater();
    block->blockType = newType;
    block->blocked = flooded;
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
            updateFarmlock(cell.col, cell.row);
            continue;
        }
        // Only grass has a shore.
        next->noFarm = true;
        if (!next->isWater()) {
            editMap(cell.col, cell.row, BlockType::Grass, false);
        }
    }
    RequestHooks::instance->changeMapBlock(col, row, static_cast<int>(newType));
}

void GameMap::updateFarmlock(int col, int row) {
    if (MAPBLOCK* block = getMapBlock(col, row)) {
        const auto held = lock();
        block->noFarm = isBesideWater(*this, col, row);
    }
}

}  // namespace kyv
