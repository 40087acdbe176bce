// The context button: the avatar deals with whatever is in front of it, or else harvests what is near.

#include "actors/animals/HuntingTrap.h"
#include "actors/animals/PetObj.h"
#include "actors/npc/Npc.h"
#include "actors/player/BuildingUse.h"
#include "actors/player/Ground.h"
#include "actors/player/Player.h"
#include "actors/player/Reach.h"
#include "foundation/Tables.h"
#include "foundation/Utilities.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/game/GuideHooks.h"
#include "systems/game/HudHooks.h"
#include "systems/items/Item.h"
#include "systems/items/ItemProvider.h"
#include "systems/pets/AnimalModel.h"
#include "systems/team/SocializeSystem.h"
#include "systems/visits/VisitSystem.h"
#include "views/bag/StorageView.h"
#include "views/trade/NewNpcShopView.h"
#include "views/worldmap/UnLockMapView.h"
#include "world/GameMap.h"
#include "world/areas/MapUnlockManager.h"
#include "world/mines/MineSystemController.h"
#include "world/objects/AutoMover.h"
#include "world/objects/animals/Animal.h"
#include "world/objects/buildings/Box.h"
#include "world/objects/buildings/Building.h"
#include "world/objects/farming/Crop.h"
#include "world/objects/farming/CropData.h"
#include "world/objects/farming/CropDataProvider.h"
#include "world/objects/farming/Flower.h"
#include "world/objects/props/Crabcage.h"
#include "world/objects/props/WallDecor.h"

namespace kyv {
namespace {

// Wall decor with this id opens the lift's view and is not taken down while the avatar stands in
// range.
constexpr int kLiftDecorId = 38051;
constexpr int kChestGuide = 49;

bool isVisiting() { return VisitSystem::instance->isGuest(); }

/// Says why not. In a teammate's home, the grant that lets the guest set cages and traps lets it take them out.
bool mayEmptyTraps() {
    const SocializeSystem& team = *SocializeSystem::instance;
    // A teammate's guest is judged by the grant alone. The visit test below leaves such guests
    // out, or it would turn away one who holds the grant.
    if (team.isGuest() && !team.hasHomePermission(HomePermission::Level3)) {
        showToast("主人没有对你开放权限。");
        return false;
    }
    if (!team.isGuest() && isVisiting()) {
        showToast("目前是探访状态。");
        return false;
    }
    return true;
}

void openBox(GameMap& map, int boxId) {
    if (isVisiting()) {
        return showToast("不能打开别人的箱子。");
    }
    auto* box = dynamic_cast<Box*>(map.getObject(MapObjectKind::Box, boxId));
    // With no box of that id the view is not opened at all, and nothing is said.
    if (auto* view = box ? UIViewMgr::getInstance()->showView<StorageView>(UINAME::Storage) : nullptr) {
        view->setBoxId(boxId);
        view->setBoxObj(box);
        GuideHooks::check(kChestGuide);
    }
}

/// The item that the crop or flower on the cell yields first, or null.
const Item* productOf(const GameMap& map, MapCell cell) {
    const Crop* crop = map.getCrop(cell.col, cell.row);
    const Flower* flower = map.getFlower(cell.col, cell.row);
    // A crop goes before a flower, and with neither the lookup uses id 0.
    const CropData* plant = CropDataProvider::instance->getById(crop ? crop->itemId : flower ? flower->itemId : 0);
    // The first entry may exist with an empty list, so that list is tested too before front() is
    // called on it.
    if (!plant || plant->yields.empty() || plant->yields.begin()->second.empty()) {
        return nullptr;
    }
    return ItemProvider::instance->getTemplate(plant->yields.begin()->second.front());
}

}  // namespace

// Tries one use after another and stops at the first that applies: a person, a counter, wall
// decor, animals (mode 1 only), the target cell, a locked area, and last the nearest harvest. A
// visitor can only talk and use the target cell.
void Player::harvest(int mode) {
    if (isOccupied()) {
        return;
    }
    // Only the harvest goes on while the button stays down; everything else happens once for each press.
    HudHooks* hud = UIViewMgr::getInstance()->isViewShow(UINAME::Main) ? HudHooks::get() : nullptr;
    const bool held = hud && std::exchange(hud->gatherButtonPressed, false);
    // The harvest has no start step of its own, and one left by an earlier tool would otherwise
    // run with it.
    actionStartCallback_ = {};
    if (const Npc* npc = npcInFront()) {
        return talkToNpc(npc->npcId);
    }
    // These two go by moveDir and faceAngle and need no target, so they come before the target is
    // set.
    if (!isVisiting() && (openCounter() || takeDownWallDecor())) {
        return;
    }
    // useTargetCell() and harvestNearest() read the target that this sets.
    setActionStartTarget(ActionAnimation::Harvest);
    if ((!isVisiting() && mode == 1 && tendAnimals()) || useTargetCell()) {
        return;
    }
    if (isVisiting()) {
        return showToast("目前是探访状态。");
    }
    if (offerLockedArea()) {
        return;
    }
    // The flag is restored only here, so any earlier return leaves it cleared and a button held
    // down does not repeat the talk or open the view again.
    if (held) {
        hud->gatherButtonPressed = true;
    }
    harvestNearest();
}

bool Player::openCounter() {
    // The faced cell comes from moveDir, one tile from the avatar's position.
    const MapCell faced = reach::cellAt(pos + moveDir * kTileSize);
    for (const CounterNpcInfo& counter : externCounterNpcInfoList) {
        if (counter.mapId == currentMap->mapId && MapCell{counter.posX, counter.posY} == faced) {
            if (auto* view = UIViewMgr::getInstance()->showView<NewNpcShopView>(UINAME::NewNpcShop)) {
                view->initData(counter.npcId);
            }
            // The press counts as used even if the view did not open, so harvest() goes no
            // further.
            return true;
        }
    }
    return false;
}

bool Player::takeDownWallDecor() {
    // Decor can be reached only indoors and with the avatar facing up.
    if (currentMap->isOutdoor() || getDirectionFromAngle(faceAngle) != Direction::Up) {
        return false;
    }
    for (const auto& [id, object] : currentMap->objectsOf(MapObjectKind::WallDecor)) {
        const auto* decor = dynamic_cast<const WallDecor*>(object.get());
        if (!decor) {
            continue;
        }
        // The offset runs from the decor to the avatar, with open bounds: (100, 20) opens the
        // lift, (65, 20) does not and goes on to the rectangle test.
        if (const Vec2 offset = pos - decor->getPos();
            decor->decorType == kLiftDecorId && offset.x > 65 && offset.x < 300 && offset.y < 60) {
            UIViewMgr::getInstance()->showView(UINAME::MineLift);
            return true;
        }
        if (decor->decorRect.contains({pos.x, pos.y - kTileSize})) {
            // The return right after matters: the removal may change the collection that this loop
            // walks through.
            currentMap->removeWallDecor(decor->getId());
            return true;
        }
    }
    return false;
}

// Farm animals come before pets, and the first match in the map's order is taken, which need not
// be the nearest.
bool Player::tendAnimals() {
    for (const auto& [id, object] : currentMap->objectsOf(MapObjectKind::Animal)) {
        auto* animal = dynamic_cast<Animal*>(object.get());
        if (animal && pos.distanceTo(animal->getPos()) <= kTileSize) {
            // Eggs are collected from the nest.
            const bool yields = animal->animalData.category != AnimalType::Poultry && animal->productCount >= 1;
            // A cow-like animal with one product or more is harvested. Poultry, or an animal with
            // nothing to give, shows its data instead.
            yields ? animal->harvest() : animal->showAnimalData(true);
            return true;
        }
    }
    AnimalModel& pets = *AnimalModel::getInstance();
    for (const auto& [id, object] : currentMap->objectsOf(MapObjectKind::Pet)) {
        auto* pet = dynamic_cast<PetObj*>(object.get());
        // Farm animals are matched by distance, pets by whether the point one tile ahead lies in
        // their rectangle.
        if (pet && pet->collisionRect.contains(reach::ahead(pos, faceDir, kTileSize))) {
            // Without a record there is no house to name in the request, so the pet only plays its
            // reaction.
            if (const Pet* record = findValue(pets.pets, id)) {
                pets.reqCaressPet(record->petHouseId, record->mapIndex);
            }
            pet->setMoverState(AutoMover::MoverState::Fumo);
            return true;
        }
    }
    return false;
}

// Returns true when the press has been dealt with, even if all that came of it was a message.
// False lets harvest() go on to the locked areas and the crops.
bool Player::useTargetCell() {
    GameMap& map = *currentMap;
    // The block is copied, so the tests below keep judging the cell as it was at the press.
    // Reading it unchecked relies on the target having been clamped to the map.
    const MAPBLOCK block = *map.getMapBlock(targetCol, targetRow);
    // A building that declines the use does not end the search; a mine door, for one, can still be
    // handled by minePortalHandler() below.
    if (Building* building = ground::buildingOn(map, target());
        building && useBuilding({map, *building, target(), reach::ahead(pos, faceDir, kTileSize)})) {
        return true;
    }
    if (block.tileType == TileType::Crabcage) {
        if (const auto* cage = dynamic_cast<Crabcage*>(map.getObject(MapObjectKind::Crabcage, block.objectId))) {
            // tryRetrieve() only decides whether the cage can be taken; the cage itself is lifted
            // later, at the hit.
            cage->tryRetrieve() ? retrieve(&Player::cageRetrieveCallback) : showToast("包袱已满。");
        }
        return true;
    }
    if (MineSystemController::getInstance()->mapLayerMap.contains(map.mapId) && minePortalHandler()) {
        return true;
    }
    if (block.tileType == TileType::HuntingTrap) {
        auto* trap = dynamic_cast<HuntingTrap*>(map.getObject(MapObjectKind::HuntingTrap, block.objectId));
        // Unlike a cage, a trap that cannot be taken yet does not use up the press, and harvest()
        // carries on.
        if (trap && trap->tryRetrieve()) {
            retrieve(&Player::huntingtrapRetrieveCallback);
            return true;
        }
    }
    if (block.tileType == TileType::Box) {
        openBox(map, block.objectId);
        return true;
    }
    return false;
}

void Player::retrieve(void (Player::*hit)()) {
    if (mayEmptyTraps()) {
        // Replaces the Harvest animation that harvest() had set.
        actionAnimation_ = ActionAnimation::Pick;
        // The member pointer is captured by value because the hit runs after this method has
        // returned.
        playAction([this, hit] { (this->*hit)(); });
    }
}

bool Player::offerLockedArea() {
    // Looks two tiles ahead, so the offer comes before the avatar stands at the border.
    const MapCell far = reach::cellAt(reach::ahead(pos, faceDir, 2 * kTileSize));
    for (const auto& [id, area] : MapUnlockManager::instance->entries) {
        // The bounds are exclusive: an area from column 10 to 14 answers for columns 11 to 13.
        if (!area.unlocked && area.mapId == currentMap->mapId && area.start.col < far.col && far.col < area.end.col &&
            area.start.row < far.row && far.row < area.end.row) {
            if (auto* view = UIViewMgr::getInstance()->showView<UnLockMapView>(UINAME::UnLockMap)) {
                view->generateData(id);
            }
            return true;
        }
    }
    return false;
}

void Player::harvestNearest() {
    // Kept before findBlock() moves the target, as approachTarget() needs both cells.
    const MapCell front = target();
    if (!findBlock(
            front.col, front.row, [this](MapCell cell) { return ground::isHarvestable(*currentMap, cell); }, false)) {
        return;
    }
    // A crop or a flower is taken with the tool that was used last, which decides its sound and its stamina.
    if (ground::holds(*currentMap, target(), TileType::Tree)) {
        // With no item, a tree costs no stamina and makes no tool sound.
        actionItem_.reset();
    } else {
        showHarvestIcon();
    }
    // The callback is stored without playAction(), which would start the blow at once although the
    // avatar may still have to walk.
    actionCallback_ = [this] { harvestCallback(); };
    approachTarget(front);
}

void Player::showHarvestIcon() {
    // The target is already the plant that findBlock() chose. Without a known product there is no
    // icon, and the timeline copes with that.
    if (const Item* product = productOf(*currentMap, target())) {
        actionIcon_ = make<Sprite>(product->frameName);
        actionIcon_->setScale(0.75f);
        // Facing up, the icon gets a depth of 1; in the other directions it gets -1.
        actionIcon_->setZ(static_cast<Direction>(faceDir) == Direction::Up ? 1 : -1);
        actionIcon_->setCameraMask(cameraMask());
        // Stays hidden during the walk. beginTimedAction() places and shows it, and
        // finishInterruptedAction() takes a visible icon as the sign of a begun action.
        actionIcon_->setVisible(false);
        addChild(actionIcon_, 2);
    }
}

}  // namespace kyv
