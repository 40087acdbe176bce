/*
 * Puts a mine layer's stairs, rocks, trap creatures and lamps on the map and takes them off again.
 * Two grids work together: mineCells_ describes a cell's rock, with its id, hp and trap type,
 * while the MAPBLOCK says what occupies the cell now and holds the id of the stairs. refreshMine
 * builds the layer from the first grid, and clearMineData walks the second to undo it. Objects are
 * registered or removed before the lock is taken, and the direct writes to a block are made under
 * it.
 */
#include "actors/player/Player.h"
#include "actors/player/Reach.h"
#include "engine/animation/Skeleton.h"
#include "foundation/Tables.h"
#include "systems/game/GameHooks.h"
#include "systems/missions/MissionSystem.h"
#include "world/GameMap.h"
#include "world/mines/Mine.h"
#include "world/mines/MineSystemController.h"
#include "world/objects/props/MapLight.h"
#include "world/objects/props/MinePortal.h"

namespace kyv {
namespace {

using Kind = MapObjectKind;

constexpr int kStairsItemId = 36363;
constexpr int kFirstRockItemId = 29000;
constexpr int kOpenedChestItemId = 29024;
constexpr std::array kLampItemIds{49003, 49004};

/// On this layer the stairs lie under a stone until that mission has moved it.
constexpr int kCoveredStairsLayer = 25;
constexpr int kCoveredStairsMissionId = 558;

/// By trap type, from 1.
constexpr std::array<std::string_view, 12> kTrickNames{
    "bihuda",   "bihuxiao",   "duantuizhizhuda",  "duantuizhizhuxiao",
    "laoshuda", "laoshuxiao", "maomaochongda",    "maomaochongxiao",
    "wugongda", "wugongxiao", "changtuizhizhuda", "changtuizhizhuxiao"};

void logRock(std::string_view what, const GameMap& map, int col, int row, const MineCell& cell) {
    log::info(
        "*******************{}: mapId: {}, x: {}, y: {}, oepnIt: {}, secondType = {}, hp = {}, curMapPropX = {}, "
        "curMapPropY = {}",
        what, map.mapId, col, row, cell.openIt, cell.secondType, cell.hp, map.mineDoorCell.col, map.mineDoorCell.row);
}

// A difference in rows outranks one in columns: for a creature at (5, 5) and the player at (9, 4)
// the answer is "jump_back", not "jump_right". A player in the same cell also gives "jump_back".
std::string_view jumpTowardsPlayer(int col, int row) {
    const MapCell there = reach::cellAt(Player::instance->pos);
    if (there.row != row) {
        return there.row < row ? "jump_back" : "jump_front";
    }
    return there.col > col ? "jump_right" : there.col < col ? "jump_left" : "jump_back";
}

}  // namespace

void GameMap::addMinePortal(int col, int row, int type) {
    // The stairs take the id that the block already holds, which is how unLockMinePortal and
    // removeMinePortal find them from the cell. The cell must lie on the map, as the block is used
    // without a test.
    const int id = getMapBlock(col, row)->objectId;
    const Ref<MinePortal> stairs = MinePortal::create();
    adopt(*stairs, id, col, row);
    stairs->setType(type);
    registerObject(Kind::MinePortal, id, stairs);
}

// Unlike spawnMinePortal, this leaves the block as it is: the cell keeps its Portal type.
void GameMap::refreshPortal() {
    forEachCell([this](int col, int row, const MAPBLOCK& block) {
        if (block.tileType == TileType::Portal) {
            addMinePortal(col, row, kStairsItemId);
        }
    });
}

void GameMap::refreshMine() {
    // A map without mine data has no cells to index below.
    if (mineCells_.empty()) {
        return;
    }
    const bool stairsUncovered = MineSystemController::getInstance()->layerOf(mapId) == kCoveredStairsLayer &&
                                 MissionSystem::getInstance()->isMissionFinish(kCoveredStairsMissionId);
    forEachCell([&](int col, int row, const MAPBLOCK& block) {
        const MineCell& cell = mineCells_[indexOf(col, row)];
        // The stairs show once the stone on the door cell is used up, with hp at 0 and openIt
        // unset, or once the mission has uncovered them. The return ends this cell alone, so no
        // rock is put on top.
        if (mineDoorCell == MapCell{col, row} && (stairsUncovered || (!cell.openIt && cell.hp == 0))) {
            return spawnMinePortal(col, row, kStairsItemId, cell.locked != 0);
        }
        if (block.tileType == TileType::Wall) {
            return;
        }
        // An itemIndex of 24 gives 29000 + 24 = 29024, the same id that stands for an opened
        // chest.
        const int itemId = kFirstRockItemId + cell.itemIndex;
        // An opened cell comes back as an unbreakable chest whatever its hp. Otherwise a rock
        // needs hp left and a secondType of 1; the remaining cells stay bare.
        if (block.blockType == BlockType::Floor && cell.openIt) {
            spawnMineResource(col, row, cell.hp, cell.hardness, cell.rockId, kOpenedChestItemId, false);
        } else if (block.blockType == BlockType::Floor && cell.hp > 0 && cell.secondType == 1) {
            logRock("InitMap", *this, col, row, cell);
            spawnMineResource(col, row, cell.hp, cell.hardness, cell.rockId, itemId, true);
        }
        // This only logs; it neither spawns nor changes a rock.
        if (contains(pushableMineList, itemId) || contains(pushRepeatedlyMineList, itemId)) {
            logRock("PushMine", *this, col, row, cell);
        }
    });
}

// Goes by the cells first, which also resets their blocks, and then removes the rocks that no cell
// led to.
void GameMap::clearMineData() {
    forEachCell([this](int col, int row, const MAPBLOCK& block) {
        if (block.tileType == TileType::MinePortal || block.tileType == TileType::LockedMinePortal) {
            removeMinePortal(col, row);
        } else if (block.tileType == TileType::Mine) {
            removeMine(col, row, true);
        }
    });
    // `strays` refers to the map's own table, which shrinks with each removal. The first entry is
    // fetched anew each time because the removal invalidates an iterator to it.
    for (const ObjectTable& strays = objectsOf(Kind::Mine); !strays.empty();) {
        removeObject(Kind::Mine, strays.begin()->first);
    }
}

// Stairs

void GameMap::spawnMinePortal(int col, int row, int type, bool locked) {
    if (!acceptsCell("staircase", col, row)) {
        return;
    }
    addMinePortal(col, row, type);
    // Taken only after addMinePortal, since registering may destroy a former object, and
    // removeObject must not do that under the lock.
    const auto held = lock();
    MAPBLOCK& block = *getMapBlock(col, row);
    // Locked stairs block their cell; open ones can be walked on.
    block.tileType = locked ? TileType::LockedMinePortal : TileType::MinePortal;
    block.blocked = locked;
}

// Gives null, and leaves the cell alone, when the cell is off the map or its id belongs to no
// stairs.
MinePortal* GameMap::unLockMinePortal(int col, int row, int type) {
    MAPBLOCK* block = getMapBlock(col, row);
    auto* stairs = block ? dynamic_cast<MinePortal*>(getObject(Kind::MinePortal, block->objectId)) : nullptr;
    if (stairs) {
        stairs->setType(type);
        const auto held = lock();
        block->tileType = TileType::MinePortal;
        block->blocked = false;
    }
    return stairs;
}

void GameMap::removeMinePortal(int col, int row) {
    if (MAPBLOCK* block = getMapBlock(col, row)) {
        removeObject(Kind::MinePortal, block->objectId);
        const auto held = lock();
        block->tileType = TileType::None;
    }
}

// Rocks

void GameMap::spawnMineResource(int col, int row, int hp, int hardness, int id, int itemId, bool breakable) {
    // The check comes first, so a refused cell leaves registry and grid unchanged.
    if (!acceptsCell("mine rock", col, row)) {
        return;
    }
    const Ref<Mine> rock = make<Mine>();
    adopt(*rock, id, col, row);
    rock->hp = hp;
    rock->hardness = hardness;
    rock->itemId = itemId;
    rock->breakable = breakable;
    rock->chest = contains(mineChestList, itemId);
    rock->initState();
    registerObject(Kind::Mine, id, rock);
    GameHooks::instance->addUpdate(rock);
    // The rock's id is in the mine grid; the cell's own id is that of the stairs beneath.
    occupyCell(col, row, TileType::Mine, getMapBlock(col, row)->objectId);
}

// Returns the id of the rock taken away, or -1 when the cell has none, in which case the block
// keeps its state. `clear` decides whether the rock also clears itself or is merely unregistered.
int GameMap::removeMine(int col, int row, bool clear) {
    const MineCell* cell = getMineMapBlock(col, row);
    // The reference keeps the rock alive after it leaves the registry, so that clearSelf can still
    // be called on it.
    const Ref<Mine> rock = cell ? getMine(cell->rockId) : nullptr;
    if (!cell || !rock) {
        return -1;
    }
    unregisterObject(Kind::Mine, cell->rockId);
    if (clear) {
        rock->clearSelf();
    }
    const auto held = lock();
    MAPBLOCK& block = *getMapBlock(col, row);
    // The block's objectId is kept on purpose of the stairs: it is their id, and refreshMine
    // spawns them with it.
    block.tileType = TileType::None;
    block.blocked = false;
    return cell->rockId;
}

void GameMap::createTrickSprite(int col, int row) {
    constexpr float kShowSeconds = 2;
    const MineCell* cell = getMineMapBlock(col, row);
    // Types count from 1 and the names from 0, so 1 to 12 are valid and type 3 picks
    // "duantuizhizhuda" at index 2.
    if (!cell || cell->trapType < 1 || cell->trapType > kTrickNames.size()) {
        return log::warning("map {}: no creature hides at {},{}", mapId, col, row);
    }
    const std::string_view name = kTrickNames[cell->trapType - 1];
    // The two "wugong" creatures sit half a tile lower than the cell's base height, the others
    // half a tile higher, so they differ by a whole tile.
    const int lift = name.starts_with("wugong") ? -kTileSize / 2 : kTileSize / 2;
    const Ref<Skeleton> creature = Skeleton::load(fmt::format("spine/trick/{}", name));
    creature->setCameraMask(cameraMask());
    creature->setName(std::to_string(row * 3 + col * 2));
    creature->setPosition({(col + 0.5f) * kTileSize, kObjectLayerHeight - row * kTileSize + lift});
    creature->play(jumpTowardsPlayer(col, row), false);
    objectLayer->addChild(creature);
    // The creature is never registered with the map, so clearMineData does not reach it; this
    // action is what takes it off after 2 seconds.
    creature->runAction(act::sequence({act::delay(kShowSeconds), act::removeSelf()}));
}

// Lamps

void GameMap::spawnLightEffect(int col, int row, int type, int id) {
    if (!acceptsCell("lamp", col, row)) {
        return;
    }
    const Ref<MapLight> light = MapLight::create();
    adopt(*light, id, col, row);
    light->setType(type);
    registerObject(Kind::Light, id, light);
}

MapLight* GameMap::setLightState(int id, int state) {
    auto* light = dynamic_cast<MapLight*>(getObject(Kind::Light, id));
    if (light) {
        light->setType(state);
    }
    return light;
}

void GameMap::removeAllLightProp() {
    // Loops over a copy, because removeObject takes entries out of the live table.
    for (const auto& [id, object] : ObjectTable(objectsOf(Kind::Prop))) {
        if (const auto* prop = dynamic_cast<MapProp*>(object.get()); prop && contains(kLampItemIds, prop->propType)) {
            removeObject(Kind::Prop, id);
        }
    }
}

}  // namespace kyv
