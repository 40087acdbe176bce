// The tools of the field. Sickle, axe and pickaxe tell the server when the swing starts, so that its answer is there
// by the time of the hit.

#include "actors/player/Ground.h"
#include "actors/player/Player.h"
#include "actors/player/Reach.h"
#include "actors/weather/WeatherController.h"
#include "foundation/SoundSystem.h"
#include "foundation/Tables.h"
#include "foundation/events/EventMgr.h"
#include "foundation/ui/MsgMgr.h"
#include "systems/game/GameHooks.h"
#include "systems/game/HudHooks.h"
#include "systems/game/RequestHooks.h"
#include "systems/items/Backpack.h"
#include "systems/items/Item.h"
#include "systems/missions/MissionSystem.h"
#include "world/GameMap.h"
#include "world/mines/Mine.h"
#include "world/objects/farming/Crop.h"
#include "world/objects/farming/CropData.h"
#include "world/objects/farming/CropDataProvider.h"
#include "world/objects/farming/Flower.h"

namespace kyv {
namespace {

// Must stay equal to the constant in PlayerSurroundings.cpp, because both build the ids that are
// looked up in the push lists.
constexpr int kFirstRockId = 29000;

/// Where the HUD keeps a tool's charge. Without a HUD nothing is charged.
int& chargeOf(int HudHooks::*level) {
    // Shared by all callers and handed out as a writable reference. It stays 1 only because
    // callers write nothing but 1 to it.
    static int uncharged = 1;
    HudHooks* hud = HudHooks::get();
    return hud ? hud->*level : uncharged;
}

// The Mine behind a mine tile, found through the rockId of its MineCell. Any other tile gives
// nullptr, including a rock outside the mines.
Mine* mineRockOn(GameMap& map, MapCell cell) {
    const MineCell* mineCell =
        ground::holds(map, cell, TileType::Mine) ? map.getMineMapBlock(cell.col, cell.row) : nullptr;
    return mineCell ? map.getMine(mineCell->rockId) : nullptr;
}

// Tells two kinds of rock apart. Without a Mine object a plain Rock tile is enough. With one, the
// rock must not be under a blow already, no fade may be running, and it must not be a stone that
// is pushed.
bool isMinable(GameMap& map, MapCell cell) {
    const Mine* rock = mineRockOn(map, cell);
    if (!rock) {
        return ground::holds(map, cell, TileType::Rock);
    }
    // The MineCell can be dereferenced here because mineRockOn returns a rock only after finding
    // it.
    const int itemId = kFirstRockId + map.getMineMapBlock(cell.col, cell.row)->itemIndex;
    return !rock->beingMined && !GameHooks::instance->fadeInProgress && !contains(pushRepeatedlyMineList, itemId) &&
           !contains(pushableMineList, itemId);
}

// One growing plant is enough, flower or crop, but the cell has to be unlocked in either case.
bool isFertilizable(const GameMap& map, MapCell cell) {
    const Flower* flower = map.getFlower(cell.col, cell.row);
    const Crop* crop = map.getCrop(cell.col, cell.row);
    return ground::unlockedBlock(map, cell) && ((flower && !flower->isMaxStage()) || (crop && crop->isFertilizable()));
}

/// Whether sowing a cell of the pattern is worth a request. The server has the last word.
bool maySow(const GameMap& map, MapCell cell, ItemType type) {
    switch (type) {
        case ItemType::FlowerSeed: return ground::isWalkable(map, cell) && ground::holds(map, cell, TileType::None);
        case ItemType::Seed:
            // The block is dereferenced last, after both ground checks have accepted the cell.
            return ground::isWalkable(map, cell) && ground::isBlankFarmland(map, cell) &&
                   !map.getMapBlock(cell.col, cell.row)->noFarm;
        // Other plants, such as trees, are only kept inside the map here; takesTree in seed() has
        // judged the target.
        default: return map.isInside(cell.col, cell.row);
    }
}

}  // namespace

// Has no start step: the ground changes and the requests go out together in hoeCallback, at the
// hit.
void Player::hoe(Item* item) {
    genericAction(*item, {.animation = ActionAnimation::Hoe,
                          .accepts = [this](MapCell cell) { return ground::isTillable(*currentMap, cell); },
                          .hit = [this] { hoeCallback(); }});
}

// Tills the charged pattern. The charge is read and set back to 1 in one go, and the range is
// evaluated once, so the loop still sees the full pattern while the next swing starts uncharged.
void Player::hoeCallback() {
    hoeCount_ = 0;
    for (const MapCell cell :
         reach::chargePattern(target(), faceDir, std::exchange(chargeOf(&HudHooks::hoeCharge), 1))) {
        // Each cell is tested again, because the pattern can reach cells that are not tillable.
        // Those are skipped without a request.
        if (ground::isTillable(*currentMap, cell)) {
            currentMap->hoeTile(cell.col, cell.row, toolDir, actionItem_->value(0), actionItem_->value(1));
            RequestHooks::instance->useItem(actionItem_->slot, cell.col, cell.row, toolDir);
            MissionSystem::instance->hoe(1);
            ++hoeCount_;
        }
    }
    // One sound for the whole swing, however many cells it tilled.
    SoundSystem::instance->hoe(1);
}

// Either fills the can or waters, depending on the ground in front. Filling is decided before the
// rain check, so it works in the rain too. With skipStart no use is sent for the watering, since
// only the Started pass sends.
void Player::waterCan(Item* item, bool skipStart) {
    if (item->type != ItemType::WateringCan) {
        return;
    }
    waterCount_ = 0;
    setActionStartTarget(ActionAnimation::WaterCan);
    const MAPBLOCK* front = currentMap->getMapBlock(targetCol, targetRow);
    const BlockType groundInFront = front ? front->blockType : BlockType::None;
    if (groundInFront == BlockType::DeepWater) {
        return showThrottledToast("不能盛海水！", kRefusalColor);
    }
    if (groundInFront == BlockType::Water) {
        // value(0) is the capacity of the can, the same figure refillCallback fills it to.
        if (item->useLeft >= item->value(0)) {
            return showThrottledToast(fmt::format("{}已满！", item->name), kRefusalColor);
        }
        actionAnimation_ = ActionAnimation::Refill;
        // Has to be set before the action plays, because refillCallback reads actionItem_.
        setActionItem(*item);
        return playAction([this] { refillCallback(); });
    }
    if (WeatherController::getInstance()->isRaining()) {
        return showThrottledToast("雨天无需浇水！", kRefusalColor);
    }
    const int water = item->useLeft;
    // The can must hold value(1) times value(2) or the swing is refused. With 2 and 3 that is 6,
    // so a level of 5 is too little.
    if (water < item->value(1) * item->value(2)) {
        if (HudHooks* hud = HudHooks::get()) {
            hud->toolButtonHeld = false;
        }
        return showToast("请到河边取水！", kRefusalColor);
    }

    // The level is captured once and given to both passes, so a reply that changes useLeft during
    // the swing doesn't alter how many cells the second pass covers.
    Callback start = [this, water] { waterPattern(water, WaterTileMode::Started); };
    if (skipStart) {
        start = {};
        // Without a start step the hit covers just the target cell.
        chargeOf(&HudHooks::waterCharge) = 1;
    }
    SoundSystem::instance->watercan();
    genericAction(*item, {.animation = ActionAnimation::WaterCan,
                          .accepts = [this](MapCell cell) { return ground::isWaterable(*currentMap, cell); },
                          .start = std::move(start),
                          .hit =
                              [this, water] {
                                  waterPattern(water, WaterTileMode::Cancelled);
                                  // Set back only after the hit, because both passes read the
                                  // charge to build the same pattern.
                                  chargeOf(&HudHooks::waterCharge) = 1;
                              }});
}

// The stack is looked up again at the hit, and if it is gone nothing is filled or sent. The level
// rises here at once, without waiting for a reply.
void Player::refillCallback() {
    if (Item* can = stackOf(*actionItem_)) {
        can->useLeft = can->value(0);
        sendUse(target());
        postEvent(GameCustomEvent::UPDATE_BACK_PACK);
    }
}

// The can's level is not lowered here: the server's reply brings it.
void Player::waterPattern(int water, WaterTileMode mode) {
    for (const MapCell cell : reach::chargePattern(target(), faceDir, chargeOf(&HudHooks::waterCharge))) {
        // water falls by one for each cell of the pattern, waterable or not. With 2 left and a
        // pattern of 3 the cells see 2, 1 and 0, so the third is skipped.
        if (water-- <= 0 || !ground::isWaterable(*currentMap, cell)) {
            continue;
        }
        currentMap->waterTile(cell.col, cell.row, toolDir, actionItem_->value(1), actionItem_->value(2), mode);
        // The Cancelled pass runs over the pattern a second time and must not send the same uses
        // again.
        if (mode == WaterTileMode::Started) {
            sendUse(cell);
            ++waterCount_;
        }
    }
}

// Refuses an item without crop data silently and one out of season with a message. The requests
// leave at the start of the swing through sowPattern, and the hit only ends the action.
void Player::seed(Item* item) {
    const CropData* plant = CropDataProvider::instance->getById(item->itemId);
    if (!plant) {
        return;
    }
    if (!contains(plant->seasons, GameHooks::instance->season)) {
        return showToast("季节不对！");
    }
    const ItemType type = item->type;
    // Runs after this method may have returned, so it holds copies of the type and the pointer.
    // The crop data must stay alive until then.
    const auto accepts = [this, type, plant](MapCell cell) {
        return type == ItemType::Seed         ? ground::isBlankFarmland(*currentMap, cell)
               : type == ItemType::FlowerSeed ? ground::takesFlower(*currentMap, cell, *plant)
                                              : ground::takesTree(*currentMap, cell);
    };
    // The own cell is left out except for a Seed whose plant has flag set.
    genericAction(*item, {.animation = ActionAnimation::Harvest,
                          .accepts = accepts,
                          .start = [this] { sowPattern(); },
                          .hit = [this] { finishSowing(); },
                          .skipOwnCell = type != ItemType::Seed || !plant->flag});
}

// Nothing is planted until the server confirms it.
void Player::sowPattern() {
    reportPosition();
    // Limits the requests to the seeds at hand. Only a cell that gets a request uses one up, so 4
    // seeds on a pattern of 9 go to the first four cells that can be sown.
    int seeds = Backpack::instance->getItemAmountByItemId(actionItem_->itemId);
    const int pattern = chargeOf(&HudHooks::seedPattern);
    // A seed pattern of 6 means the single target cell here, although chargePattern would give six
    // cells for it.
    for (const MapCell cell : reach::chargePattern(target(), faceDir, pattern == 6 ? 1 : pattern)) {
        if (seeds > 0 && maySow(*currentMap, cell, actionItem_->type)) {
            sendUse(cell);
            --seeds;
        }
    }
}

void Player::finishSowing() {
    coolDown = kCoolDownSeconds;
    updateToolDirection(false);
}

// Marks the object as waiting before the use is sent. The hit handlers of sickle, axe and pickaxe
// clear the mark again.
void Player::announceBlow() {
    currentMap->setMapObjectWaitAction(targetCol, targetRow);
    sendUse(target());
}

void Player::refuseBlow(const std::string& why, Color color) {
    noStaminaHit_ = true;
    showToast(why, color);
}

// reapTile is called twice. At the start it is silent and its answer decides whether the blow is
// sent; at the hit it sounds, and a failure shows the refusal.
void Player::sickle(Item* item) {
    // Reads the target and actionItem_ when it is called, not when it is made.
    const auto reap = [this](bool sound) {
        return currentMap->reapTile(targetCol, targetRow, toolDir, static_cast<float>(actionItem_->value(0)),
                                    actionItem_->value(1), actionItem_->value(2), sound);
    };
    const auto start = [this, reap] {
        if (reap(false)) {
            announceBlow();
        }
    };
    const auto hit = [this, reap] {
        currentMap->clearMapObjectWaitAction(targetCol, targetRow);
        if (!reap(true)) {
            refuseBlow("这草太硬割不动！", kWhite);
        }
    };
    const auto accepts = [this](MapCell cell) { return ground::holds(*currentMap, cell, TileType::Grass); };
    genericAction(*item, {.animation = ActionAnimation::Sickle, .accepts = accepts, .start = start, .hit = hit});
}

// Follows the two steps of the sickle, with hackTile getting false flags at the start and true
// ones at the hit. The power is copied now, so both steps strike with the same strength.
void Player::axe(Item* item) {
    const int power = item->value(0);
    const auto start = [this, power] {
        if (currentMap->hackTile(targetCol, targetRow, power, false, false)) {
            announceBlow();
        }
    };
    const auto hit = [this, power] {
        // Cleared before the result is known, so a refused blow leaves no waiting mark behind.
        currentMap->clearMapObjectWaitAction(targetCol, targetRow);
        if (!currentMap->hackTile(targetCol, targetRow, power, true, true)) {
            refuseBlow("这木头太硬砍不动！", kRefusalColor);
        }
    };
    const auto accepts = [this](MapCell cell) {
        return std::ranges::any_of(std::array{TileType::Stump, TileType::Tree, TileType::Trunk},
                                   [&](TileType wood) { return ground::holds(*currentMap, cell, wood); });
    };
    genericAction(
        *item,
        {.animation = ActionAnimation::Axe, .accepts = accepts, .start = start, .hit = hit, .skipOwnCell = true});
}

// The hit works like that of the axe; the start is longer because rocks in the mines carry state
// of their own.
void Player::pickaxe(Item* item) {
    const auto hit = [this] {
        currentMap->clearMapObjectWaitAction(targetCol, targetRow);
        if (!currentMap->mineTile(targetCol, targetRow, actionItem_->value(0), false, true, true)) {
            refuseBlow("这石头太硬敲不动！", kRefusalColor);
        }
    };
    genericAction(*item, {.animation = ActionAnimation::Pickaxe,
                          .accepts = [this](MapCell cell) { return isMinable(*currentMap, cell); },
                          .start = [this] { startMining(); },
                          .hit = hit,
                          .skipOwnCell = true});
}

// Sends nothing if mineTile refuses the blow. A rock outside the mines has no Mine object and goes
// straight to announceBlow.
void Player::startMining() {
    GameMap& map = *currentMap;
    if (!map.mineTile(targetCol, targetRow, actionItem_->value(0), false, false, false)) {
        return;
    }
    if (Mine* rock = mineRockOn(map, target())) {
        const MineCell& cell = *map.getMineMapBlock(targetCol, targetRow);
        // A rock with nothing in it or under it goes without the server.
        if (cell.openIt == 0 && cell.hp == 0 && target() != map.mineDoorCell) {
            // The rock is only marked as about to go and its place given free. No use is sent, and
            // beingMined stays untouched.
            noStaminaHit_ = rock->deathPending = true;
            rock->occupied = false;
            return;
        }
        // Makes isMinable refuse this rock for as long as the flag stays set, so a second blow
        // can't overlap the first.
        rock->beingMined = true;
    }
    announceBlow();
}

// Has no start step, so the request goes out only in fertilizeCallback.
void Player::fertilize(Item* item) {
    genericAction(*item, {.animation = ActionAnimation::Seed,
                          .accepts = [this](MapCell cell) { return isFertilizable(*currentMap, cell); },
                          .hit = [this] { fertilizeCallback(); },
                          .instant = true});
}

// Changes the map and the stack at once instead of waiting for the server, unlike sowing.
void Player::fertilizeCallback() {
    currentMap->fertilizeCrop(targetCol, targetRow);
    sendUse(target());
    useUp(*actionItem_);
    // Reads the id after useUp, so actionItem_ must still be valid when the last piece has been
    // used.
    MissionSystem::instance->useitem(actionItem_->itemId);
}

void Player::harvestCallback() {
    reportPosition();
    currentMap->harvestCrop(targetCol, targetRow);
    SoundSystem::instance->harvest();
}

// Goes to playAction directly instead of through genericAction. A cell that can't be edited plays
// nothing and sends nothing, though the target has been set by then.
void Player::editMap(BlockType type) {
    setActionStartTarget(ActionAnimation::Shovel);
    if (currentMap->checkMapEditable(targetCol, targetRow, type)) {
        playAction([this, type] {
            reportPosition();
            currentMap->editMap(targetCol, targetRow, type, true);
        });
    }
}

}  // namespace kyv
