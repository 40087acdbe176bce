/*
 * Advances the running game by one frame. mainGame fixes the order: camera scripts and input come
 * first, then the map, the player and the objects, then the timers and the pending server checks,
 * and finally weather, lights and guides. Work that must not happen every frame hangs on countdown
 * timers or on pending flags that other code sets. The main view may be absent, so its users test
 * for null, while currentMap and the player must exist before the first call.
 */
#include "core/MainGame.h"

#include "actors/cutscenes/MovieShowMgr.h"
#include "actors/npc/Npc.h"
#include "actors/player/Player.h"
#include "actors/weather/Weather.h"
#include "actors/weather/WeatherController.h"
#include "core/ObjectPass.h"
#include "core/TouchZoomer.h"
#include "foundation/Tables.h"
#include "foundation/Utilities.h"
#include "foundation/labels/PLabel.h"
#include "foundation/ui/UIViewMgr.h"
#include "net/WSManager.h"
#include "systems/cards/SleepManager.h"
#include "systems/crafting/CraftManager.h"
#include "systems/missions/MissionSystem.h"
#include "systems/missions/RangeMissionController.h"
#include "systems/visits/VisitSystem.h"
#include "views/crafting/GetBuildControll.h"
#include "views/guides/GuideSystemController.h"
#include "views/hud/MainView.h"
#include "world/GameMap.h"
#include "world/mines/LightSystemController.h"
#include "world/mines/MineSystemController.h"
#include "world/objects/animals/Animal.h"
#include "world/objects/buildings/Building.h"
#include "world/placement/BuildIndicator.h"

namespace kyv {
namespace {

// This is 604,800,000, which still fits a 32-bit int, so the product does not overflow before it
// is widened.
constexpr std::int64_t kSeasonMillis = 7 * 24 * 60 * 60 * 1000;
constexpr float kBirdSeconds = 30;
constexpr float kRefreshSeconds = 60;
constexpr int kRefreshMargin = 2;
constexpr int kVisitGuide = 42;

// The cast cuts toward zero, so a position slightly left of the map, at -0.5 tiles, gives cell 0
// and not -1. The refresh in updateTimers clamps its results to the map as well.
int cellOf(float pixels) { return static_cast<int>(pixels / kTileSize); }

/// The server has filled the backpack by the time it reads whatever follows a mission's finish request.
bool isRewardOnItsWay() {
    MissionSystem& missions = *MissionSystem::instance;
    return std::ranges::any_of(missions.getActiveList(),
                               [&](const Mission* mission) { return missions.isFinishPending(mission->missionId); });
}

}  // namespace

MainView* MainGame::hud() { return UIViewMgr::getInstance()->getView<MainView>(UINAME::Main); }

void MainGame::mainGame(float dt) {
    stepCameraScripts(dt);
    // The first test makes the timer fire once: after it has run down to 0 or below, later frames
    // skip it until it is set again.
    if (cutSceneStepTimer_ > 0 && (cutSceneStepTimer_ -= dt) <= 0) {
        MovieShowMgr::getInstance()->goNextStep();
    }
    updateInput();

    if (currentMap->buildIndicator) {
        currentMap->buildIndicator->clear();
    }
    if (TouchZoomer* touchLayer = TouchZoomer::getInstance()) {
        touchLayer->update(dt);
    }
    if (MainView* view = hud()) {
        view->update(dt);
    }
    currentMap->updateVisible(visibleRect.left, visibleRect.right, visibleRect.minY, visibleRect.maxY);
    currentMap->update(dt);
    player_->update(dt);
    updateObjects(dt);

    CraftManager::instance->update();
    VisitSystem::instance->update();
    SleepManager::instance->update();
    stepZoomEasing(dt);
    updateAnimals(dt);
    if (season == kSeasonUnknown) {
        // The season is worked out only while it is unknown. A start time of -3,024,000,000 ms
        // gives 5 whole weeks, and 5 % 4 is season 1. A positive value is clamped to 0 and gives
        // season 0.
        season = static_cast<int>(std::max<std::int64_t>(-getWorldStartTs(), 0) / kSeasonMillis % 4);
    }
    updateTimers(dt);
    sendPendingChecks();

    WeatherController::getInstance()->update(dt);
    WeatherController::getInstance()->getWeather()->update(dt);
    LightSystemController::getInstance()->update(dt);
    if (playerLight_) {
        playerLight_->setPosition(playerNodePosition());
    }
    GuideSystemController::getInstance()->update(dt);
    RangeMissionController::getInstance()->update(dt);
    GetBuildControll::getInstance()->update(dt);
    PLabel::layOutSomeAhead();
}

void MainGame::updateObjects(float dt) {
    // Every map in the table publishes its movers, not just the current one, and all of them do so
    // before the object pass starts.
    for (const auto& [id, map] : mapTable) {
        map->publishMovers();
    }
    objectPass_->run(dt);
}

// Farm animals are in the object pass as well: their speeds count on two updates a frame.
void MainGame::updateAnimals(float dt) {
    // By id, since an update may add or remove animals.
    for (auto entry = animalTable.begin(); entry != animalTable.end();) {
        const int id = entry->first;
        if (Animal* animal = entry->second) {
            animal->update(dt);
        }
        // The search goes by the copied id because the update may have erased the entry, which
        // would leave the iterator dangling. With ids 3, 7 and 9, an animal 7 that removes itself
        // is still followed by 9. An animal added with a higher id gets its update in this same
        // frame.
        entry = animalTable.upper_bound(id);
    }
}

void MainGame::updateTimers(float dt) {
    if ((birdTimer_ -= dt) <= 0) {
        birdTimer_ = kBirdSeconds;
        WSManager::instance->birdsTroubleUpdate();
    }
    // This one runs once per boot, since nothing in this method sets it again. The backdrop
    // picture is dropped only after the loading view and the backdrops are hidden.
    if (loadingHideTimer_ > 0 && (loadingHideTimer_ -= dt) <= 0) {
        UIViewMgr::getInstance()->hideView(UINAME::Loading);
        setLoadingBackdropsVisible(false);
        loadedHandle();
        unloadTexTure();
    }
    if ((refreshTimer_ -= dt) <= 0) {
        refreshTimer_ = kRefreshSeconds;
        // The area is the visible cells plus two on each side, cut to the map. On a map 50 cells
        // wide, a view over cells 30 to 49 asks for 28 to 49, because 51 is past the last index.
        WSManager::instance->refresh(std::max(cellOf(visibleRect.left) - kRefreshMargin, 0),
                                     std::max(cellOf(visibleRect.minY) - kRefreshMargin, 0),
                                     std::min(cellOf(visibleRect.right) + kRefreshMargin, currentMap->width - 1),
                                     std::min(cellOf(visibleRect.maxY) + kRefreshMargin, currentMap->height - 1));
    }
}

void MainGame::sendPendingChecks() {
    // While a mission's finish request is pending the flag stays set, so the check is put off to a
    // later frame and not lost.
    if (backpackCheckPending && !isRewardOnItsWay()) {
        backpackCheckPending = false;
        WSManager::instance->checkBackpack();
    }
    // The skip flag is read and cleared only when a check is pending. It therefore cancels exactly
    // one check, and one set early waits for the check it is meant for.
    if (std::exchange(townCheckPending, false) && !std::exchange(skipTownCheck, false)) {
        WSManager::instance->checkTown();
    }
}

// Runs from updateTimers when the loading view goes away, by which time postInitialize has asked
// for the main view that is filled in here.
void MainGame::loadedHandle() {
    checkLicheng_redPoint();
    MineSystemController::getInstance()->getMineData();
    if (MainView* view = hud()) {
        const int mapId = getCurrentMapId();
        const bool inMine = player_->isInMineMap();
        view->showTaskAndBag();
        // A map without its own mini map shows the one around the building it belongs to, with
        // that building passed along. A mine is looked up by its entrance map. If no building with
        // a parent map is found, a mine falls back to the entrance map and anything else to the
        // home farm.
        if (hasOwnMiniMap(mapId)) {
            view->updateMiniMap(mapId, nullptr);
        } else if (Building* outside = valueOr(interiorMapBuildings, inMine ? kMineEntranceMapId : mapId);
                   outside && outside->parentMap) {
            view->updateMiniMap(outside->parentMap->mapId, outside);
        } else {
            view->updateMiniMap(inMine ? kMineEntranceMapId : kHomeFarmMapId, nullptr);
        }
        if (inMine) {
            view->isShowMineUI(true, mapId);
            view->createExitLabel();
        }
    }
    for (Npc* npc : getNpcList()) {
        npc->updateTaskTipsUI();
    }
    if (VisitSystem::instance->isGuest()) {
        GuideSystemController::getInstance()->guideChecker(kVisitGuide);
    }
}

}  // namespace kyv
