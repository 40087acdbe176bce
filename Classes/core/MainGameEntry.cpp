/*
 * Sends the requests that load an account's world and then turns the loaded world into a running
 * game. The methods are steps of one state machine: each sends its batch or checks for the answer,
 * then sets bootState to the step that comes next. Batches end in a barrier, and stepDone tells a
 * waiting step that its barrier has come back. A normal login goes through initialize and a visit
 * through initializeMap; both wait in waitForMaps for the maps. postInitialize comes last and
 * needs the player to have been placed on a map.
 */
#include "core/MainGame.h"

#include "actors/cutscenes/MovieShowMgr.h"
#include "actors/player/Player.h"
#include "actors/weather/WeatherController.h"
#include "core/TouchZoomer.h"
#include "core/screens/loading/LoadingScreen.h"
#include "core/screens/login/AntiAddictionView.h"
#include "engine/scene/Stage.h"
#include "foundation/SoundSystem.h"
#include "foundation/Tables.h"
#include "foundation/events/EventMgr.h"
#include "foundation/ui/UIViewMgr.h"
#include "net/WSManager.h"
#include "net/storage/DataRetriever.h"
#include "systems/friends/FriendModel.h"
#include "systems/items/ItemProvider.h"
#include "systems/missions/MissionSystem.h"
#include "systems/pets/AnimalModel.h"
#include "systems/social/TalkModel.h"
#include "systems/team/SocializeSystem.h"
#include "systems/visits/VisitSystem.h"
#include "views/guides/GuideSystemController.h"
#include "world/GameMap.h"
#include "world/areas/MapUnlockManager.h"
#include "world/mines/LightSystemController.h"

namespace kyv {
namespace {

constexpr int kAdultAge = 18;
constexpr ANTIADDICTTYPE kMinorNotice = 4;
constexpr int kTouchLayerOrder = 10;

// The automatic start runs before the completion check, so a mission started here is already among
// those checked. A guest gets two more steps after the common ones.
void startMissions() {
    MissionSystem& missions = *MissionSystem::instance;
    missions.checkMissionAutoStart(true);
    missions.checkAllMissionComplete();
    missions.checkGameStartAutoScript();
    if (VisitSystem::instance->isGuest()) {
        missions.visiting();
        missions.docksVisits();
    }
}

/// The maps' lists. The reply to the last one creates the maps and sends the barrier that the boot waits for next.
void askForMaps(GameHooks& game) {
    // Both counters must be zero before the requests go out. waitForMaps takes an expected count
    // of 0 as not known yet, and counts left from an earlier load would show false progress.
    game.mapPiecesExpected = 0;
    game.mapPiecesLoaded = 0;
    WSManager& server = *WSManager::instance;
    server.getMineMapIdList();
    WeatherController::getInstance()->checkWeather();
    server.getRecipeIdList();
    server.getMakeHistory();
    server.getAnimalList();
    server.getPortalList();
    server.getMapIdList();
}

}  // namespace

bool MainGame::isAway() const { return SocializeSystem::instance->isGuest() || !atHome; }

// The flag is read and cleared in one go, so one barrier lets exactly one wait end. If it stayed
// set, the next waiting step would pass at once, before its own answers had arrived.
void MainGame::leaveWhenStepDone(BootState next) {
    if (std::exchange(stepDone, false)) {
        bootState = next;
    }
}

void MainGame::initialize() {
    // postInitialize reads an empty currentMap as a sign that the server placed the player
    // nowhere. A map kept from an earlier session would hide that case.
    currentMap.reset();
    DataRetriever::instance->saveDeviceGlExtData({}, userId);
    ItemProvider::instance->clearCount();

    WSManager& server = *WSManager::instance;
    server.initMap();
    server.getSeedCount();
    server.getTreasureList();
    server.getCharacterCardList();
    server.getCharacterCardQueue();
    server.getBackpack();
    server.getFinishMissionList();
    server.getMissionList();
    server.getMissionTrackingList();
    server.getCurrentCard();
    server.getTradeList();
    server.getStageAllData();
    server.getInvitationList();
    server.getDailyMission();
    server.getCollectionData();
    server.getCollectionMissionData();
    server.getCollectionReceivedReward();
    server.getCollectionSingleData();
    server.getCollectioinSingleRewardList();
    AnimalModel::getInstance()->reqGetPetList();

    // initializeData reads this flag to decide whether the hatching, making and follow lists are
    // asked for as well.
    loadOwnWorld = true;
    atHome = true;
    openLoadingView();
    showProgress(65, kConnectingCaption);
    server.sendEcho(WSEcho::StepDone);
    // The maps' lists ask for nothing that these answers bring, and the server answers in the order asked: they go
    // behind the barrier at once, instead of a round trip later, and the step after the barrier skips this one.
    askForMaps(*this);
    bootState = BootState::WaitForInitialize;
}

// A visit comes here without the steps before.
void MainGame::initializeMap() {
    askForMaps(*this);
    showProgress(75, kConnectingCaption);
    bootState = BootState::WaitForMaps;
}

void MainGame::waitForMaps() {
    if (mapPiecesExpected > 0) {
        // Maps fill the stretch from 75 to 95, where initializeData carries on. With 3 of 12
        // pieces loaded the bar stands at 75 + 20 * 3 / 12 = 80. The float factor keeps the
        // division from being cut to whole numbers.
        showProgress(75 + 20.f * mapPiecesLoaded / mapPiecesExpected,
                     fmt::format("加载地图中……{}/{}", mapPiecesLoaded, mapPiecesExpected), isAway());
    }
    leaveWhenStepDone(BootState::InitializeData);
}

void MainGame::initializeData() {
    WSManager& server = *WSManager::instance;
    server.getPosition();
    server.getNpcList();
    server.getCity();
    server.getBoxPositionList();
    server.getVisitingHistoryList();
    server.getMakeLimitList();
    AnimalModel::getInstance()->reqGetPetFollowList();
    if (loadOwnWorld) {
        server.getHatchTaskList();
        server.getMakeTaskList();
        server.getFollowList();
    }
    server.getGameBoxPlayerList();
    server.getUnlockedScope();
    MapUnlockManager::instance->apply();
    server.isSleep();
    // The barrier has to be the last request of the batch, because its answer is taken to mean
    // that everything asked before it has been answered.
    server.sendEcho(WSEcho::StepDone);

    showProgress(95, kConnectingCaption);
    bootState = BootState::WaitForWorld;
}

void MainGame::postInitialize() {
    // The code below dereferences currentMap without a test, and so does every frame of play, so a
    // boot without a map ends here and goes back to the login.
    if (!currentMap) {
        log::error("The server has put the player on none of its maps");
        returnToLoginPending = true;
        bootState = BootState::Reset;
        return;
    }

    zoom = 1;
    const Ref<TouchZoomer> touchLayer = TouchZoomer::create();
    Stage::get().scene()->addChild(touchLayer, kTouchLayerOrder);
    touchLayer->initialize();
    createPathMarker();

    player_->setState(Player::PlayerState::IDLE);
    currentMap->setVisible(true);
    if (contains(minemapIdList, currentMap->mapId)) {
        LightSystemController::getInstance()->createDrakLayer();
    }

    birdTimer_ = 0;
    // updateTimers counts these down during play: the loading view stays up for 2 more seconds,
    // and the first refresh goes out after 5 seconds instead of a full interval. The bird timer at
    // 0 fires in the first frame.
    loadingHideTimer_ = 2;
    refreshTimer_ = 5;
    bootState = BootState::Running;
    // Reaching play ends the run of lost connections that noteDrop counts, so a later drop starts
    // again with the shortest delay.
    connectionDrops_ = 0;
    updateCamera();
    SoundSystem::instance->playBgm();

    UIViewMgr* views = UIViewMgr::getInstance();
    // The notice is null both for a player of 18 or more and when the view cannot be shown, so one
    // test covers both cases.
    if (auto* notice = playerAge < kAdultAge ? views->showView<AntiAddictionView>(UINAME::AntiAddiction) : nullptr) {
        notice->setViewType(kMinorNotice);
    }
    views->showView(UINAME::Main);
    postEvent(GameCustomEvent::UPDATE_DUIWU_LIST_VIEW);
    startMissions();
    showProgress(100, "开始中……", SocializeSystem::instance->isGuest());

    WSManager::instance->processCacheQueue();
    LoadingScreen::layOutTipsAhead();
    FriendModel::getInstance()->reqFriendData();
    TalkModel::getInstance();
    GuideSystemController::getInstance();
    MovieShowMgr::getInstance()->checkShowByActivity();
}

}  // namespace kyv
