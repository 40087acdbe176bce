// The HUD's frame step.

#include "actors/cutscenes/MovieShowMgr.h"
#include "actors/weather/WeatherController.h"
#include "core/MainGame.h"
#include "engine/ui/Controls.h"
#include "foundation/Tables.h"
#include "systems/items/Backpack.h"
#include "systems/mailbox/MailBoxSystem.h"
#include "views/common/Progress.h"
#include "views/hud/MainView.h"
#include "world/GameMap.h"

namespace kyv {
namespace {

// Advances the HUD by one step. update() runs the map-switch timer first and then, given a player,
// goes through movement, labels, the small map, the tool charge and the fish bar. The helpers
// mostly poll the game's state and write it to widgets, so a change shows at the next step without
// any notice being sent. The charge is the exception: it builds up over time in hoeCharge and
// waterCharge and stays there after the button is let go.
constexpr int kLevelOfFullBar = 50;
constexpr int kPigeonFrames = 34;
constexpr float kPigeonFramesPerSecond = 6;
constexpr int kHighestChargeLevel = 3;

constexpr std::array kSeasonPictures{"mainUI/spring.png", "mainUI/summer.png", "mainUI/autumn.png",
                                     "mainUI/winter.png"};

// The bounds are strict: exactly 1 second still gives 1 cell, 2.5 seconds give 6, and 9 need more
// than 3.
int cellsChargedAfter(float seconds) { return seconds > 3 ? 9 : seconds > 2 ? 6 : seconds > 1 ? 3 : 1; }

bool facesWater() {
    const GameMap* map = MainGame::instance->currentMap;
    return map && map->checkIsNeedSomethingById_face2(BlockType::Water);
}

}  // namespace

void MainView::update(float dt) {
    loadingSwitchTimer(dt, false);
    Player* player = Player::instance;
    // The code below uses the player, so without one the step ends after the map-switch timer.
    if (!player) {
        return;
    }
    // A cutscene in progress has a non-zero id and holds the avatar still, whatever the stick
    // says.
    if (moveVector != Vec2{} && MovieShowMgr::getInstance()->getCurShowId() == 0) {
        player->moveToward(moveVector);
    }
    updatePigeonsSpriteFrame(dt);
    updateBagTips(dt);
    updateTownData();
    updateSquadBars();
    // The dot is moved only while the avatar walks, but the pin is refreshed at each step, because
    // its target can change place by itself.
    if (const int mapId = MainGame::instance->getCurrentMapId(); hasOwnMiniMap(mapId)) {
        if (player->isMoving()) {
            updateMiniMapPos(mapId, nullptr, {});
        }
        updateTrackNpcPos(mapId);
    }
    updateNewMissionBanner(dt);
    // A context guide's tip beside the town's button pushes the guide strip aside while it shows.
    if (topLeftReach() != guideStripReach_) {
        updateGuideIcon();
    }
    fadeAutoTools(dt);
    updateCharge(dt);
    // Closes the seed picker once the hand is empty, however the item went.
    if (widget<Node>("seedNode").isVisible() && !Backpack::instance->heldItem()) {
        selectSeedNodeHandle(false, -1);
    }
    // The state alone is not enough: drainFishBar() sets the idle flag when the bar is decided,
    // and that ends the drain even if the state has not changed yet.
    if (player->state == Player::PlayerState::FISHING_PROGRESS && !fishBarIdle_) {
        drainFishBar();
    }
}

void MainView::updateTownData() {
    const MainGame& game = *MainGame::instance;
    setText("townExp", std::to_string(game.townLevel));
    setText("beautyT", std::to_string(game.beauty));
    // Empty when the table has no figure for this level. The bar is then shown full, as it is from
    // level 50 on, and the value is not dereferenced.
    const std::optional<int> needed = expToLeaveLevel(townLevelSplit, game.townLevel);
    widget<ui::LoadingBar>("townExpBar")
        .setPercent(needed && game.townLevel < kLevelOfFullBar ? percentOf(game.townExp, *needed) : 100);
    // An unknown season, even a negative one, becomes an index out of range and leaves the last
    // picture in place.
    if (const auto season = static_cast<std::size_t>(WeatherController::getInstance()->getSeason());
        season < kSeasonPictures.size()) {
        setPicture("seasonImg", kSeasonPictures[season]);
    }
}

// With news but no unlocked mailbox neither branch runs, and the pigeons stay as they were.
void MainView::updatePigeonsSpriteFrame(float dt) {
    if (!MailBoxSystem::instance->anythingNew) {
        setShown("animPigeons", false);
    } else if (hasUnlockedMailbox()) {
        setShown("animPigeons", true);
        pigeonTime_ += dt;
        // At 6 pictures a second, 2.5 seconds give frame 15, which is mailbox_16.png.
        const int frame = static_cast<int>(pigeonTime_ * kPigeonFramesPerSecond) % kPigeonFrames;
        setPicture("animIcon", fmt::format("mainUI/mailbox_{}.png", frame + 1));
        // Starting over here means that the last picture lasts a single step, and it keeps the
        // time from growing without end.
        if (frame == kPigeonFrames - 1) {
            pigeonTime_ = 0;
        }
    }
}

// A charge outlasts the touch: the avatar's action or the quick bag takes it back.
void MainView::updateCharge(float dt) {
    if (!toolButtonHeld) {
        chargeTime_ = 0;
        // Facing water, a charged can falls back to one cell after release; hoeCharge is left
        // alone.
        if (waterCharge > 1 && facesWater()) {
            waterCharge = 1;
        }
        MainGame::instance->updateXuLiUI(false, 0);
        return;
    }
    chargeTime_ += dt;
    const Item* held = Backpack::instance->heldItem();
    // Time has already been added above, so it keeps counting with other items in hand, but no
    // charge is raised.
    if (!held || (held->type != ItemType::Hoe && held->type != ItemType::WateringCan)) {
        return;
    }
    // While the can faces water the hold does not build up: the time stays at zero and the charge
    // at one cell.
    if (held->type == ItemType::WateringCan && facesWater()) {
        chargeTime_ = 0;
        waterCharge = 1;
    }
    int& charge = held->type == ItemType::Hoe ? hoeCharge : waterCharge;
    // The charge can only rise here. A 9 left from an earlier hold is not lowered by a new one
    // that starts at 1.
    charge = std::max(charge, cellsChargedAfter(chargeTime_));
    // Whole seconds held: nothing is drawn during the first one, 2.5 gives level 2, and 4.2 is
    // capped at 3.
    if (const int level = static_cast<int>(chargeTime_); level != 0) {
        MainGame::instance->updateXuLiUI(true, std::min(level, kHighestChargeLevel));
    }
}

}  // namespace kyv
