/*
 * Carries out a player's tool strokes on the map: hoeing, reaping, hacking, mining, watering and
 * shovelling. Hoe, sickle, water and shovel walk the cells of toolArea, which may lie outside the
 * map, while hacking and mining strike a single cell. What stands on a cell is looked up as an
 * object and then struck, watered or removed. The shovel runs from shoveTile, which filters cells
 * with isTileShovable, to shoveCell, which picks the removal by the block's type. Changes made
 * directly here to a block's occupant or road happen while lock() is held.
 */
#include "foundation/SoundSystem.h"
#include "foundation/Tables.h"
#include "foundation/ui/MsgMgr.h"
#include "systems/game/GameHooks.h"
#include "systems/items/ItemProvider.h"
#include "systems/pets/AnimalModel.h"
#include "systems/team/SocializeSystem.h"
#include "systems/visits/VisitSystem.h"
#include "world/GameMap.h"
#include "world/map/ToolArea.h"
#include "world/mines/Mine.h"
#include "world/objects/buildings/Building.h"
#include "world/objects/farming/Crop.h"
#include "world/objects/farming/Flower.h"
#include "world/objects/nature/Grass.h"
#include "world/objects/nature/Rock.h"
#include "world/objects/nature/Stump.h"
#include "world/objects/nature/Tree.h"
#include "world/objects/nature/Trunk.h"
#include "world/objects/props/Carpet.h"
#include "world/objects/props/Wall.h"

namespace kyv {
namespace {

using Kind = MapObjectKind;

bool isOwnedByPlayer(const Building& building) {
    return building.ownerId == static_cast<int>(GameHooks::instance->userId);
}

/// What a guest takes away was never part of the guest's own town.
void loseBeautyUnlessGuest(int beauty) {
    // The loss comes in as a positive number and is negated here; for a guest a change of 0 is
    // still passed on.
    GameHooks::instance->addBeauty(VisitSystem::instance->isGuest() ? 0 : -beauty, true);
}

/// Buildings that hold residents or goods are not dug up in passing.
bool mayHoldSomething(const Building& building) {
    // Two different ids are in play: animals are looked up by getId(), the lists by buildingId.
    return AnimalModel::getInstance()->checkHasAnimalIn(building.getId()) ||
           std::ranges::any_of(std::array{&homeBuildingList, &houseBuildingList, &nightMarketList, &mutualMarketList,
                                          &tableList, &clothesStandList},
                               [&](const std::vector<int>* list) { return contains(*list, building.buildingId); });
}

}  // namespace

void GameMap::hoeTile(int col, int row, int facing, int breadth, int length) {
    const auto held = lock();
    for (const auto [x, y] : toolArea(col, row, facing, breadth, length)) {
        MAPBLOCK* block = getMapBlock(x, y);
        // The null test comes first because the area may reach off the map. Existing farmland
        // fails the last condition, so hoeing twice changes nothing.
        if (block && !block->hasRoad() && !isLocked(x, y) && block->carpetId == 0 && !block->noFarm &&
            block->tileType == TileType::None) {
            // The cell must be farmland before retileFarm runs. Its object id is 0 until a crop
            // stands on it.
            block->setOccupant(TileType::Farmland, 0);
            facilityRanges_[indexOf(x, y)].hoed = 1;
            retileFarm(x, y);
        }
    }
}

bool GameMap::reapTile(int col, int row, int facing, float level, int breadth, int length, bool sound) {
    // The last tuft alone decides.
    bool cut = false;
    for (const auto [x, y] : toolArea(col, row, facing, breadth, length)) {
        if (Grass* grass = getGrassById(occupantId(x, y, TileType::Grass))) {
            // Every tuft is reaped, but each result replaces the one before: true followed by
            // false returns false and stays silent. Cells without grass leave the result alone.
            cut = grass->reap(level);
        }
    }
    if (sound && cut) {
        SoundSystem::instance->sickle();
    }
    return cut;
}

bool GameMap::hackTile(int col, int row, int power, bool sound, bool apply) {
    if (!isInside(col, row)) {
        return false;
    }
    bool counts = false;
    int soundNumber = 0;
    if (Tree* tree = getTree(col, row)) {
        // The hit stands first in the condition, so a tree in taskTreeList is still hacked and
        // only the answer becomes false.
        counts = tree->hack(power, apply) && !contains(taskTreeList, tree->treeType);
        soundNumber = tree->sizeClass;
    }
    if (const Stump* stump = getStumpById(occupantId(col, row, TileType::Stump))) {
        counts = stump->hack(power);
        const Item* tree = ItemProvider::instance->getTemplate(stump->stumpType);
        soundNumber = tree ? tree->value(0) : 0;
    }
    if (auto* trunk = dynamic_cast<Trunk*>(getMultiblockResourceById(occupantId(col, row, TileType::Trunk)))) {
        if (apply) {
            trunk->hack(power);
        }
        // A trunk counts whatever the power, even when apply is false and it is left untouched.
        counts = true;
    }
    if (sound) {
        // Played for any cell inside the map, whether or not the stroke counts; a trunk or a bare
        // cell leaves the number at 0.
        SoundSystem::instance->hack(soundNumber);
    }
    return counts;
}

bool GameMap::mineTile(int col, int row, int power, bool rockFlag, bool sound, bool hit) {
    const MAPBLOCK* block = getMapBlock(col, row);
    if (!block) {
        return false;
    }
    MapObject* object = getMapObjectByPosition(col, row);
    if (auto* rock = dynamic_cast<Rock*>(object)) {
        const bool counts = rock->mine(power, rockFlag, hit);
        if (sound) {
            SoundSystem::instance->mine(rock->resItemId);
        }
        return counts;
    }
    if (auto* mine = dynamic_cast<Mine*>(object)) {
        return mine->hurt(power, hit);
    }
    // With neither rock nor mine here, a swing at empty ground or a portal still counts, and any
    // other occupant gives false.
    return block->tileType == TileType::None || block->tileType == TileType::MinePortal;
}

void GameMap::waterTile(int col, int row, int facing, int breadth, int length, WaterTileMode mode) {
    for (const auto [x, y] : toolArea(col, row, facing, breadth, length)) {
        Crop* crop = getCrop(x, y);
        if (!crop || !crop->isWaterable()) {
            continue;
        }
        if (mode == WaterTileMode::Confirmed) {
            crop->pendingWater = true;
            crop->wake();
        } else {
            // Started sets the flag and Cancelled clears it; Confirmed does not touch it.
            crop->waitAction = mode == WaterTileMode::Started;
        }
    }
}

// The shovel

bool GameMap::isTileShovable(int col, int row) const {
    if (!isInside(col, row)) {
        return false;
    }
    const Building* building = getBuildingById(occupantId(col, row, TileType::Building));
    // A team guest is decided here in full: without a building on the cell, Level4 permission and
    // ownership of that building, the answer is no.
    if (const SocializeSystem* team = SocializeSystem::instance; team->isGuest()) {
        return building && team->hasHomePermission(HomePermission::Level4) && isOwnedByPlayer(*building);
    }
    if (VisitSystem::instance->isGuest()) {
        return false;
    }
    if (building) {
        return !mayHoldSomething(*building);
    }
    if (const Flower* flower = getFlower(col, row)) {
        return flower->isMaxStage();
    }
    if (const Tree* tree = getTree(col, row)) {
        return tree->isMaxStage() && !contains(taskTreeList, tree->treeType);
    }
    // Whatever has no test of its own passes, such as bare ground, farmland, walls and boxes, and
    // also types that shoveCell leaves as they are.
    return true;
}

void GameMap::shoveTile(int col, int row, int facing, int breadth, int length) {
    // The server has allowed the first cell, whoever dug and whatever stands there.
    bool first = true;
    for (const auto [x, y] : toolArea(col, row, facing, breadth, length)) {
        // The exchange yields true once, so later cells face the full test. The first must still
        // be inside the map, because shoveCell dereferences its block unchecked.
        const bool allowed = std::exchange(first, false) ? isInside(x, y) : isTileShovable(x, y);
        // A cell that is not allowed is skipped, but a false from shoveCell ends the stroke; cells
        // already cleared stay cleared.
        if (allowed && !shoveCell(x, y)) {
            return;
        }
    }
}

// Returns false only for a busy building. A cell with nothing to remove returns true, so the
// stroke goes on.
bool GameMap::shoveCell(int col, int row) {
    MAPBLOCK& block = *getMapBlock(col, row);
    const int id = block.objectId;
    switch (block.tileType) {
        case TileType::None:
            // A carpet goes before the road beneath it, which takes another stroke.
            if (const auto* carpet = dynamic_cast<Carpet*>(getObject(Kind::Carpet, block.carpetId))) {
                const Item* item = ItemProvider::instance->getTemplate(carpet->carpetType);
                liftCarpet(*carpet, item ? item->value(0) : 0);
            } else if (block.carpetId == 0 && block.hasRoad()) {
                const auto held = lock();
                block.roadType = 0;
                retileRoads(col, row);
            }
            break;
        case TileType::Building:
        case TileType::SolidBuilding: return shoveBuilding(id);
        case TileType::Farmland: shoveFarmland(col, row); break;
        case TileType::Tree:
            removeObject(Kind::Tree, id);
            freeCell(col, row);
            break;
        case TileType::Wall: shoveWall(id); break;
        case TileType::Box: removeBox(col, row); break;
        case TileType::Flower: {
            // The beauty is read before removeObject, which may release the flower. The block is
            // cleared even when no flower object is found.
            if (const Flower* flower = getFlowerById(id)) {
                GameHooks::instance->addBeauty(-flower->beauty, true);
                removeObject(Kind::Flower, id);
            }
            const auto held = lock();
            block.clearOccupant();
            break;
        }
        default: break;
    }
    return true;
}

bool GameMap::shoveBuilding(int id) {
    // The Ref keeps the building alive past discardBuilding, since its footprint, owner and beauty
    // are read afterwards.
    const Ref<Building> building = getBuildingById(id);
    if (!building) {
        return true;
    }
    if (building->busy) {
        showToast("建筑占用中！", kToastRed);
        return false;
    }
    discardBuilding(*building);
    freeFootprint(*building, false);
    loseBeautyUnlessGuest(isOwnedByPlayer(*building) ? building->beauty : 0);
    return true;
}

void GameMap::shoveFarmland(int col, int row) {
    // The crop goes first, and the soil with the next stroke.
    const bool hadCrop = getCrop(col, row) != nullptr;
    MAPBLOCK& block = *getMapBlock(col, row);
    if (hadCrop) {
        removeObject(Kind::Crop, block.objectId);
    }
    const auto held = lock();
    // With a crop the cell stays farmland with id 0, so its tiles need no update; the next stroke
    // finds no crop, sets None and retiles.
    block.setOccupant(hadCrop ? TileType::Farmland : TileType::None, 0);
    if (!hadCrop) {
        retileFarm(col, row);
    }
}

void GameMap::shoveWall(int id) {
    // Held by Ref because the wall is still used after it leaves the registry.
    const Ref<Wall> wall = dynamic_cast<Wall*>(getObject(Kind::Wall, id));
    if (!wall || isInSelfHouse()) {
        return;
    }
    unregisterObject(Kind::Wall, id);
    freeCell(wall->mapCol, wall->mapRow);
    wall->updateTileSprite(true);
    wall->destroy();
    loseBeautyUnlessGuest(wall->beauty);
}

}  // namespace kyv
