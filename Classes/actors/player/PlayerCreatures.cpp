// The avatar's dealings with fish, game, farm animals and the mines.

#include "actors/animals/HuntingTrap.h"
#include "actors/animals/PetObj.h"
#include "actors/player/Ground.h"
#include "actors/player/MineNotice.h"
#include "actors/player/Player.h"
#include "actors/player/Reach.h"
#include "actors/weather/WeatherController.h"
#include "foundation/Tables.h"
#include "foundation/events/EventMgr.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/UIViewMgr.h"
#include "net/WSManager.h"
#include "systems/game/HudHooks.h"
#include "systems/items/Backpack.h"
#include "systems/items/Item.h"
#include "systems/items/ItemProvider.h"
#include "systems/missions/MissionSystem.h"
#include "systems/pets/AnimalModel.h"
#include "systems/visits/VisitSystem.h"
#include "world/GameMap.h"
#include "world/mines/LightSystemController.h"
#include "world/mines/Mine.h"
#include "world/mines/MineSystemController.h"
#include "world/objects/animals/Animal.h"
#include "world/objects/props/Crabcage.h"
#include "world/objects/props/MapLight.h"

namespace kyv {

// Cages and traps are thrown at once, without the timed action, and cost no stamina.

namespace {

constexpr int kRainThatSpoilsHunting = 1;

/// Water with nothing in it.
bool isOpenWater(const MAPBLOCK* block) { return block && block->isWater() && block->tileType == TileType::None; }

}  // namespace

// The bait is checked before setActionStartTarget(), so a cage without bait neither turns the
// avatar nor disturbs an action in progress.
void Player::crabcage(Item* cage) {
    if (!cage->attachedItem) {
        return showToast("没有鱼饵！");
    }
    setActionStartTarget(ActionAnimation::CageThrow);
    // The target is one step ahead and must be water that holds no object; a cell without a block
    // is refused as well.
    if (!isOpenWater(currentMap->getMapBlock(targetCol, targetRow))) {
        return showToast("不能在陆地上抓蟹！");
    }
    setActionItem(*cage);
    actionCallback_ = [this] { cageThrowCallback(); };
    // No timeline runs here, so the cool-down is what makes isOccupied() hold off the next action
    // for a while.
    coolDown = kCoolDownSeconds;
    cageThrowCallback();
}

// Checks in turn the bait, wild animals around the target, the weather and the cell itself.
// Nothing is spent before all four have passed.
void Player::putHuntingTrap(Item* trap) {
    if (!trap->attachedItem) {
        return showToast("没有诱饵！");
    }
    setActionStartTarget(ActionAnimation::PlaceHuntingTrap);
    GameMap& map = *currentMap;
    if (!map.checkScopeExistWildAnimal(targetCol, targetRow)) {
        return showToast("这里不能放置陷阱。");
    }
    if (WeatherController::getInstance()->getWeatherType() == kRainThatSpoilsHunting) {
        return showToast("下雨了，无法打猎。");
    }
    const MAPBLOCK* block = map.getMapBlock(targetCol, targetRow);
    // The reverse of the cage's rule: the cell must be dry, and it must be empty.
    if (!block || block->isWater() || block->tileType != TileType::None) {
        return showToast("不能放置陷阱！");
    }
    setActionItem(*trap);
    actionCallback_ = [this] { huntingtrapThrowCallback(); };
    coolDown = kCoolDownSeconds;
    huntingtrapThrowCallback();
}

// Takes the bait for one throw out of the held stack. False means that the stack is no longer in
// its slot, and the callers then place and send nothing.
bool Player::spendBait() {
    Item* held = stackOf(*actionItem_);
    if (!held) {
        return false;
    }
    // The subtraction happens inside the test. With 5 baits and a cost of 2, 3 stay attached; with
    // 2 baits the result is 0 and the attachment is dropped.
    if (held->attachedItem && (held->attachedItem->amount -= actionItem_->value(0)) <= 0) {
        held->attachedItem.reset();
    }
    // Posted after the change, so that listeners read the new amount.
    postEvent(GameCustomEvent::UPDATE_BACK_PACK);
    return true;
}

// Needs actionItem_ and the target to be set. The cage appears on the map at once, and the
// server's answer is matched to it afterwards.
void Player::cageThrowCallback() {
    if (!spendBait()) {
        return;
    }
    const Ref<Crabcage> cage = currentMap->plantCrabcage(targetCol, targetRow);
    if (!cage) {
        return;
    }
    cage->setItemId(actionItem_->itemId);
    // The map's node holds it until the reply enters it in the registry.
    currentMap->addChild(cage);
    // Queued before the request goes out, so the cage is already waiting when the reply arrives.
    WSManager::instance->cagePlaceReplyQueue.push(cage.get());
    sendUse(target());
    throwAway();
}

void Player::huntingtrapThrowCallback() {
    if (!spendBait()) {
        return;
    }
    // The trap gets its item id as it is planted, while the cage is given its id in a separate
    // step. The order of queueing, sending and discarding is the same.
    const Ref<HuntingTrap> trap = currentMap->plantHuntingTrap(targetCol, targetRow, actionItem_->itemId);
    if (!trap) {
        return;
    }
    currentMap->addChild(trap);
    WSManager::instance->trapPlaceReplyQueue.push(trap.get());
    sendUse(target());
    throwAway();
}

// The whole stack goes with the throw; the sample's cages and traps do not stack.
void Player::throwAway() {
    // The stack is looked up again, since nothing may be removed if the slot has emptied or
    // changed hands.
    if (const Item* held = stackOf(*actionItem_)) {
        Backpack::instance->consumeItemByUniqueId(actionItem_->slot, held->amount, true);
    }
}

void Player::cageRetrieveCallback() {
    // The block is read again because the hit comes 0.3 s after the press. If the cage has gone by
    // then, nothing is sent.
    const MAPBLOCK* block = currentMap->getMapBlock(targetCol, targetRow);
    if (auto* cage = block ? dynamic_cast<Crabcage*>(currentMap->getObject(MapObjectKind::Crabcage, block->objectId))
                           : nullptr) {
        reportPosition();
        cage->retrieve();
    }
}

void Player::huntingtrapRetrieveCallback() {
    // Looked up afresh for the same reason as the cage.
    const MAPBLOCK* block = currentMap->getMapBlock(targetCol, targetRow);
    if (auto* trap =
            block ? dynamic_cast<HuntingTrap*>(currentMap->getObject(MapObjectKind::HuntingTrap, block->objectId))
                  : nullptr) {
        reportPosition();
        trap->retrieve();
    }
}

// Acts on the animal or pet in the cell in front. Kind 2 pets a farm animal, kind 1 strokes a pet,
// and any other kind opens the pet's information.
void Player::harvestTool(int kind) {
    constexpr int kPetFarmAnimal = 2;
    constexpr int kStrokePet = 1;
    if (isOccupied()) {
        return;
    }
    // Comes before the guest test, so a guest's avatar still picks a target and settles an
    // interrupted action, but touches no animal.
    setActionStartTarget(ActionAnimation::Harvest);
    const Vec2 point = reach::centreOf(target());
    if (VisitSystem::instance->isGuest()) {
        return;
    }
    for (const auto& [id, object] : currentMap->objectsOf(MapObjectKind::Animal)) {
        if (const auto* animal = dynamic_cast<const Animal*>(object.get());
            animal && animal->collisionRect.contains(point)) {
            if (kind == kPetFarmAnimal) {
                WSManager::instance->pettingAnimals(animal->getId());
            }
            // A farm animal on the cell ends the search whatever the kind, so a pet standing on
            // the same spot is not reached.
            return;
        }
    }
    for (const auto& [id, object] : currentMap->objectsOf(MapObjectKind::Pet)) {
        auto* pet = dynamic_cast<PetObj*>(object.get());
        if (!pet || !pet->collisionRect.contains(point)) {
            continue;
        }
        // The record names the pet's house for the request and the information view. Stroking
        // without one still plays the pet's reaction.
        const Pet* record = findValue(AnimalModel::getInstance()->pets, id);
        if (kind == kStrokePet) {
            if (record) {
                AnimalModel::getInstance()->reqCaressPet(record->petHouseId, record->mapIndex);
            }
            pet->setMoverState(AutoMover::MoverState::Fumo);
        } else if (HudHooks* hud = HudHooks::get(); hud && record) {
            hud->showPetInfo(record->petHouseId, record->mapIndex);
        }
        return;
    }
}

void Player::knockAnimal() {
    constexpr float kReach = 128;
    if (isOccupied()) {
        return;
    }
    // The first animal within reach in the map's order is taken, not the nearest.
    for (const auto& [id, object] : currentMap->objectsOf(MapObjectKind::Animal)) {
        const auto* animal = dynamic_cast<const Animal*>(object.get());
        if (!animal || pos.distanceTo(animal->getPos()) > kReach) {
            continue;
        }
        const Vec2 away = pos - animal->getPos();
        // Turns the avatar towards the animal along the longer axis. With the avatar at (100, 50)
        // and the animal at (40, 30) the difference is (60, 20), so moveDir becomes (-1, 0). Equal
        // lengths count as vertical.
        if (std::abs(away.x) > std::abs(away.y)) {
            moveDir = away.x >= 0 ? Vec2{-1, 0} : Vec2{1, 0};
        } else {
            moveDir = away.y >= 0 ? Vec2{0, -1} : Vec2{0, 1};
        }
        // A young animal ends the search, even if a grown one is also within reach. The avatar has
        // already turned to it by then.
        if (!animal->isGrown()) {
            return showToast("还没长大！");
        }
        // The id is kept, not the pointer, as the animal may leave the map before the hit.
        knockAnimalId = animal->getId();
        // Nothing in hand is used, so nothing costs stamina.
        actionItem_.reset();
        actionAnimation_ = ActionAnimation::Pick;
        playAction([this] { knockAnimalCallback(); });
        return;
    }
}

void Player::knockAnimalCallback() {
    // -1 stands for no animal.
    if (knockAnimalId != -1) {
        WSManager::instance->getKnockAnimal(knockAnimalId);
    }
}

// With the bag open the item is used as the avatar's own light, and only on a mine map. With the
// bag closed it is meant for a lamp one tile ahead.
void Player::fire(Item* item) {
    if (!item || !currentMap) {
        return;
    }
    if (UIViewMgr::getInstance()->isViewShow(UINAME::Bag)) {
        if (contains(minemapIdList, currentMap->mapId)) {
            LightSystemController::getInstance()->usePlayerFire(item->itemId);
            if (HudHooks* hud = HudHooks::get()) {
                hud->showLitTorch(item->itemId);
            }
        }
        // Returns on other maps too, so an open bag never lights a lamp.
        return;
    }
    const MapCell cell = reach::cellAt(reach::ahead(pos, faceDir, kTileSize));
    const MAPBLOCK* block = currentMap->getMapBlock(cell.col, cell.row);
    if (!block || block->tileType != TileType::Light) {
        return;
    }
    // A lamp is found through the block's attachedId, where cages, traps and boxes use objectId.
    const auto* lamp = dynamic_cast<const MapLight*>(currentMap->getObject(MapObjectKind::Light, block->attachedId));
    if (lamp && !lamp->lit) {
        LightSystemController::getInstance()->setLightOn(Backpack::instance->heldSlot() + 1, cell.col, cell.row);
    } else {
        showToast("已经点亮！");
    }
}

// The mines' doors, chests and locked stairs

namespace {

/// Only this layer's copper doors open with keys, and only the first of them leads down.
constexpr int kCopperDoorLayer = 30;
// A door on the layer with any other building id is not handled here.
constexpr std::array kCopperDoorIds{36535, 36536, 36537};
constexpr int kLowerCopperDoorId = 36535;
// An archive level above this means that the layer below has been opened to the player before.
constexpr int kLayerAboveCopperDoors = 29;
// Position in the door template's values of the item id of its key. A shorter list or an id of 0
// means that no key fits.
constexpr std::size_t kDoorKeyValue = 1;

/// What keeps each layer's stairs shut, by map.
const std::map<int, std::string_view> kLockedStairsHints{
    {137, "        你要先破解机关,才能进入下一层,墙上的灯笼可能是线索?"},
    {142, "        向下的通道是关闭着的，你要再这一层找到可能被石头压着的钥匙..."},
    {164, "        需要打开两个开关才能解锁下去的入口。"},
    {169, "        需要将所有的龙骨头推倒对应的位置，才能解锁机关。"},
};

/// True when `door` is one of layer 30's copper doors and was dealt with.
bool useMineDoor(const GameMap& map, const Building* door) {
    MineSystemController& mines = *MineSystemController::getInstance();
    if (!door || mines.layerOf(map.mapId) != kCopperDoorLayer || !contains(kCopperDoorIds, door->buildingId)) {
        return false;
    }
    // Door states are kept by map and then by the door's object id; a set state means that the
    // door is open.
    if (valueOr(valueOr(mines.doorStates, map.mapId), door->getId())) {
        // The other two doors lead nowhere, so once open they need nothing more, yet the press
        // counts as used.
        if (door->buildingId != kLowerCopperDoorId) {
            return true;
        }
        // At an archive level of 30 or more the avatar goes down at once. At 29 or less the layer
        // is first unlocked.
        if (mines.archiveLevel > kLayerAboveCopperDoors) {
            mines.goNextLayerHandler(map.mapId);
        } else {
            mines.unLockLayer(map.mapId, mines.layerOf(map.mapId));
        }
        return true;
    }
    const Item* kind = ItemProvider::instance->getTemplate(door->buildingId);
    const int keyId = kind && kind->values.size() > kDoorKeyValue ? kind->values[kDoorKeyValue] : 0;
    // Without a key id the backpack is not searched, and the door is reported as locked.
    const std::vector<Item*> keys = keyId ? Backpack::instance->getItemListByItemId(keyId) : std::vector<Item*>{};
    if (keys.empty()) {
        showToast("锁着的铜门，你需要钥匙。");
        return true;
    }
    // The key is spent before the server answers, as the game's other costs are; a refusal keeps it on the server,
    // and the next check of the backpack brings it back.
    const int slot = keys.front()->uniqueId;
    mines.useKeyUnLockDoor(door->getId(), slot);
    Backpack::instance->consumeItemByUniqueId(slot, 1, false);
    showToast("解锁成功。");
    // Only the door that leads down counts for the missions.
    if (door->buildingId == kLowerCopperDoorId) {
        MissionSystem::instance->unLockMineDoor(map.mapId);
    }
    return true;
}

}  // namespace

// useTargetCell() calls this only on mine maps and after useBuilding() has declined. False hands
// the press back to it for traps and boxes.
bool Player::minePortalHandler() {
    GameMap& map = *currentMap;
    const MAPBLOCK* block = map.getMapBlock(targetCol, targetRow);
    if (!block) {
        return false;
    }
    if (block->tileType == TileType::Building) {
        // Returns whatever the door says, so a building in the target cell rules out the diagonal
        // check at the end.
        return useMineDoor(map, ground::buildingOn(map, target()));
    }
    if (block->tileType == TileType::LockedMinePortal) {
        // The notice appears only while the mission that holds the stairs is unfinished, but the
        // press is used up either way.
        if (!MissionSystem::instance->isMissionFinish(map.lockValueId)) {
            showMineNotice(std::string(valueOr(kLockedStairsHints, map.mapId)));
        }
        return true;
    }
    if (block->tileType == TileType::Mine) {
        const MineCell* cell = map.getMineMapBlock(targetCol, targetRow);
        if (Mine* rock = cell ? map.getMine(cell->rockId) : nullptr; rock && rock->chest && !rock->chestRequested) {
            // Marked before the request is sent, so pressing again does not ask for the same chest
            // twice.
            rock->chestRequested = true;
            MineSystemController::getInstance()->openMineChesh(map.mapId, targetCol, targetRow);
            return true;
        }
    }
    // A door answers to the cell above and left of it too.
    const MapCell beside{targetCol + 1, targetRow + 1};
    const MAPBLOCK* diagonal = map.getMapBlock(beside.col, beside.row);
    // A target of (4, 6) looks at the block at (5, 7). At the right or lower edge that cell is off
    // the map, hence the null test.
    return diagonal && diagonal->tileType == TileType::Building && useMineDoor(map, ground::buildingOn(map, beside));
}

}  // namespace kyv
