// Putting things down. Buildings and walls wait for the server's word; everything else is on the map at once.

#include "actors/player/Ground.h"
#include "actors/player/Player.h"
#include "actors/player/Reach.h"
#include "foundation/Tables.h"
#include "foundation/Utilities.h"
#include "foundation/ui/MsgMgr.h"
#include "systems/game/GameHooks.h"
#include "systems/game/RequestHooks.h"
#include "systems/items/Item.h"
#include "systems/items/ItemProvider.h"
#include "systems/missions/MissionSystem.h"
#include "world/GameMap.h"
#include "world/objects/animals/AnimalHouse.h"
#include "world/objects/animals/Granary.h"
#include "world/objects/animals/PoultryHouse.h"
#include "world/objects/buildings/Building.h"
#include "world/objects/buildings/BuildingDataProvider.h"
#include "world/objects/buildings/ClothesStand.h"
#include "world/objects/buildings/Museum.h"
#include "world/objects/buildings/PlaceableTable.h"
#include "world/objects/farming/CropData.h"
#include "world/objects/farming/CropDataProvider.h"
#include "world/objects/props/Carpet.h"
#include "world/objects/props/WallDecor.h"
#include "world/placement/BuildIndicator.h"
#include "world/placement/Placed.h"

namespace kyv {
namespace {

/// Placing plays no animation; this is the row that stands for it.
constexpr ActionAnimation kPlacing = ActionAnimation::PlaceHuntingTrap;
/// A dug-up flower's id is its seed's plus this.
constexpr int kDugFlowerOffset = 24000;

// Without an indicator nothing can be placed.
bool isPlaceable(const GameMap& map) { return map.buildIndicator && map.buildIndicator->placeable; }

template <class Kind>
Kind* buildingAs(const GameMap& map, MapCell cell) {
    // Null both for an empty cell and for a building of another kind, so callers need one test
    // only.
    return dynamic_cast<Kind*>(ground::buildingOn(map, cell));
}

bool hasBuildingOf(const std::vector<int>& itemIds, const GameMap& map, MapCell cell) {
    const Building* building = ground::buildingOn(map, cell);
    return building && contains(itemIds, building->buildingId);
}

}  // namespace

void Player::checkPlace(Item* item) {
    GameMap& map = *currentMap;
    // The indicator has already judged the spot; neither the footprint nor the ground is tested
    // again here.
    if (!isPlaceable(map)) {
        return;
    }
    setActionStartTarget(kPlacing);
    setActionItem(*item);
    // Found from the avatar's position at the placing distance, so it need not be the same cell as
    // `target()`.
    const MapCell cell = reach::cellAt(reach::ahead(pos, faceDir, reach::kPlacingDistance));
    sendUse(cell);
    if (item->type != ItemType::Box) {
        // The item is remembered apart from `actionItem_`, which may be replaced by another action
        // before the answer comes. `place` compares against this one.
        placingItem_ = actionItem_;
        return waitForReply();
    }
    if (const BuildingEntry* entry = BuildingDataProvider::instance->getById(item->itemId)) {
        const PlaceData place = footprintAt(cell, *entry);
        // A box whose item already carries an object id keeps it; with 0 or less it is created as
        // a new object.
        map.spawnBox(cell.col, cell.row, item->itemId, &place, item->objectId > 0 ? item->objectId : GameMap::kNewId);
    }
    finishPlacing();
}

void Player::place(int typeId, int, int, int, int, const std::string&, int) {
    // Ends the wait and starts the cool-down whichever item the answer is about.
    waitingForReply = false;
    coolDown = kCoolDownSeconds;
    // A slow answer may come when the avatar has long been busy with another item.
    if (placingItem_ && placingItem_->itemId == typeId) {
        // Only here does a building or wall leave the backpack. If the ids differ, the backpack is
        // marked for a check instead of using up the wrong item.
        useUp(*placingItem_);
    } else {
        GameHooks::instance->backpackCheckPending = true;
    }
}

// The common end of placements that take effect at once. `actionItem_` is read again after
// `useUp`, so it has to stay valid even when the last piece is gone.
void Player::finishPlacing() {
    useUp(*actionItem_);
    reportPlacement(actionItem_->itemId, *currentMap);
}

void Player::putRoadtile(Item* item) {
    if (isPlaceable(*currentMap)) {
        // Target and item must both be set before the callback, which takes everything it needs
        // from them and has no parameters.
        setActionStartTarget(kPlacing);
        setActionItem(*item);
        putRoadCallback();
    }
}

void Player::putRoadCallback() {
    // The tile appears before the request goes out; no answer is waited for.
    currentMap->spawnRoadtile(targetCol, targetRow, actionItem_->itemId);
    sendUse(target());
    finishPlacing();
}

void Player::putCarpet(Item* item) {
    if (isPlaceable(*currentMap)) {
        setActionStartTarget(kPlacing);
        setActionItem(*item);
        putCarpetCallback();
    }
}

void Player::putCarpetCallback() {
    // It unrolls away from the avatar.
    const auto facing = static_cast<Direction>(toolDir);
    // The carpet is spawned from its lower left cell, with value 1 as its width and value 2 as its
    // height. For a 3 by 2 carpet with the target at (10, 5), facing left gives (8, 5) and facing
    // down gives (10, 6); facing up or right leaves the target as it is.
    const int col = targetCol - (facing == Direction::Left ? actionItem_->value(1) - 1 : 0);
    const int row = targetRow + (facing == Direction::Down ? actionItem_->value(2) - 1 : 0);
    const int beauty = actionItem_->value(0);
    if (Carpet* carpet = currentMap->spawnCarpet(col, row, actionItem_->itemId, true, GameMap::kNewId)) {
        carpet->beauty = beauty;
    }
    sendUse(target());
    finishPlacing();
    GameHooks::instance->addBeauty(beauty, true);
    MissionSystem::instance->addbeauty(beauty);
}

void Player::placeWallDecor(Item* item) {
    // Decoration hangs on interior walls, and the avatar has to face up towards the wall.
    if (currentMap->isOutdoor() || getDirectionFromAngle(faceAngle) != Direction::Up) {
        return;
    }
    setActionStartTarget(kPlacing);
    const Ref<SpriteFrame> picture = frames::get(fmt::format("walldecor_{}", item->itemId));
    // The picture supplies the size for the overlap test, so an item without one cannot be hung.
    if (!picture || !ground::holds(*currentMap, target(), TileType::Wall)) {
        return;
    }
    const Size size = picture->size;
    // The picture stands on the lower edge of the target cell and grows upwards: one and a half
    // cells high in row 2, it spans from 1.5 to 3 cells down the map. Width and height are one
    // less than the picture's, so neighbours that merely touch do not count as overlapping.
    const Rect covered{targetCol * kTileSize, static_cast<float>((targetRow + 1) * kTileSize) - size.height,
                       size.width - 1, size.height - 1};
    for (const auto& [id, object] : currentMap->objectsOf(MapObjectKind::WallDecor)) {
        if (const auto* other = dynamic_cast<const WallDecor*>(object.get());
            other && other->decorRect.intersects(covered)) {
            return;
        }
    }
    // Set only after the last check, so a refused attempt leaves the previous action item in
    // place.
    setActionItem(*item);
    placeWallDecorCallback();
}

void Player::placeWallDecorCallback() {
    coolDown = kCoolDownSeconds;
    currentMap->spawnWallDecor(targetCol, targetRow, actionItem_->itemId, true, GameMap::kNewId, false);
    sendUse(target());
    GameHooks::instance->addBeauty(actionItem_->value(0), true);
    finishPlacing();
}

void Player::putFlower(Item* item) {
    const bool isTree = item->type == ItemType::DugFruitTree || item->type == ItemType::DugWildTree;
    // Trees have no entry among the crops, so a null `flower` stands for a tree in the lambdas
    // below. An unknown flower is turned away right after.
    const CropData* flower = isTree ? nullptr : CropDataProvider::instance->getById(item->itemId - kDugFlowerOffset);
    if (!isTree && !flower) {
        return;
    }
    // The lambdas outlive this call, so they hold the crop entry by pointer; the entry must stay
    // loaded until the action is over.
    const auto accepts = [this, flower](MapCell cell) {
        return flower ? ground::takesFlower(*currentMap, cell, *flower) : ground::takesTree(*currentMap, cell);
    };
    // The request goes out and the item is spent when the action starts; the blow only finishes
    // the sowing.
    const auto start = [this, flower] {
        sendUse(target());
        if (flower) {
            GameHooks::instance->addBeauty(flower->beauty, true);
        }
        useUp(*actionItem_);
    };
    genericAction(*item, {.animation = ActionAnimation::Harvest,
                          .accepts = accepts,
                          .start = start,
                          .hit = [this] { finishSowing(); },
                          .skipOwnCell = true});
}

// Shared by clothes, artifacts and table items. `accepts` picks the cell and `hit` runs later, so
// each of the callbacks looks its furniture up again instead of keeping a pointer from the choice.
void Player::putOnFurniture(const Item& item, ActionAnimation animation, CellPredicate accepts, void (Player::*hit)()) {
    genericAction(item, {.animation = animation,
                         .accepts = std::move(accepts),
                         .hit = [this, hit] { (this->*hit)(); },
                         .instant = true,
                         .skipOwnCell = true});
}

void Player::putClothes(Item* item) {
    const auto accepts = [this](MapCell cell) {
        const auto* stand = buildingAs<ClothesStand>(*currentMap, cell);
        // An id of 0 or less means that the stand is free.
        return stand && stand->clothesId <= 0;
    };
    putOnFurniture(*item, kPlacing, accepts, &Player::putClothesCallback);
}

void Player::putClothesCallback() {
    if (auto* stand = buildingAs<ClothesStand>(*currentMap, target())) {
        stand->setClothes(actionItem_->itemId);
        sendUse(target());
        useUp(*actionItem_);
        GameHooks::instance->addBeauty(actionItem_->value(0), true);
        MissionSystem::instance->useitem(actionItem_->itemId);
    }
}

void Player::putArtifact(Item* item) {
    // The kind is copied out of the item, so the predicate does not need the item pointer later.
    const auto accepts = [this, kind = item->value(1)](MapCell cell) {
        const Building* display = ground::buildingOn(*currentMap, cell);
        const Item* model = display ? ItemProvider::instance->getTemplate(display->buildingId) : nullptr;
        const auto* museum = ground::ownerOf<Museum>(*currentMap);
        // The display must be made for this kind of artifact, stand in a museum's interior and
        // still be empty. The museum keeps track of that by the display's cell.
        return model && contains(artifactDisplayList, model->itemId) && model->value(1) == kind && museum &&
               museum->checkDisplayEmpty(display->mapCol, display->mapRow);
    };
    putOnFurniture(*item, kPlacing, accepts, &Player::putArtifactCallback);
}

void Player::putArtifactCallback() {
    const Building* display = ground::buildingOn(*currentMap, target());
    auto* museum = ground::ownerOf<Museum>(*currentMap);
    // `parentMap` is the map the museum building stands on; the request names that map rather than
    // the interior.
    if (!display || !museum || !museum->parentMap) {
        return;
    }
    // Comes first because the request needs the position it returns. The slot is likewise read
    // before the item is used up.
    const int position = museum->putArtifact(actionItem_->itemId, display->mapCol, display->mapRow);
    RequestHooks::instance->submitTreasures(actionItem_->slot, position, museum->getId(), museum->parentMap->mapId);
    useUp(*actionItem_);
    GameHooks::instance->addBeauty(actionItem_->value(0), true);
    MissionSystem::instance->museumcommit(actionItem_->itemId);
}

void Player::putTableItem(Item* item) {
    // Accepts a table even if it is full; whether the chosen cell is free is found out on the hit,
    // where the player gets a message.
    const auto accepts = [this](MapCell cell) { return buildingAs<PlaceableTable>(*currentMap, cell) != nullptr; };
    putOnFurniture(*item, ActionAnimation::Harvest, accepts, &Player::putTableItemCallback);
}

void Player::putTableItemCallback() {
    auto* table = buildingAs<PlaceableTable>(*currentMap, target());
    // Asked for the target cell rather than the table as a whole, so other cells of the same table
    // may already hold something.
    if (!table || !table->checkMapBlock(targetCol, targetRow)) {
        return showToast("该位置已有物品");
    }
    table->playerPlaceItem(actionItem_->itemId, table->getId(), actionItem_->slot);
    useUp(*actionItem_);
    // Asks for the table's list once the item is on it.
    RequestHooks::instance->getTableList(table->getId(), currentMap->mapId);
}

void Player::putFodder(Item* item) {
    setActionStartTarget(kPlacing);
    if (!hasBuildingOf(fodderPutBuildingList, *currentMap, target())) {
        return;
    }
    // A granary takes fodder directly only outdoors. In any other case the fodder goes to the
    // animal house whose interior this is, if there is one.
    if (auto* silo = buildingAs<Granary>(*currentMap, target()); silo && currentMap->isOutdoor()) {
        // The item is handed over whole; using it up and telling the server are not done here.
        silo->putFodder(item);
    } else if (auto* house = ground::ownerOf<AnimalHouse>(*currentMap)) {
        house->putFodder(item);
    }
}

void Player::hatchEgg(Item* item) {
    setActionStartTarget(kPlacing);
    // Both conditions are needed: the interior of a poultry house, and an incubator on the target
    // cell.
    if (auto* house = ground::ownerOf<PoultryHouse>(*currentMap);
        house && hasBuildingOf(incubatorBuildingList, *currentMap, target())) {
        house->incubateEgg(item);
    }
}

}  // namespace kyv
