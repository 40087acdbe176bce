#include "core/MainGame.h"

#include "actors/cutscenes/MovieShowMgr.h"
#include "actors/npc/BehaviorController.h"
#include "actors/npc/Npc.h"
#include "actors/player/Player.h"
#include "core/ObjectPass.h"
#include "core/TouchZoomer.h"
#include "engine/io/Settings.h"
#include "engine/script/Script.h"
#include "foundation/Tables.h"
#include "foundation/Tiles.h"
#include "foundation/events/EventMgr.h"
#include "foundation/labels/PLabel.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/UIViewMgr.h"
#include "net/Endpoints.h"
#include "net/LuaNetMgr.h"
#include "net/WSManager.h"
#include "systems/cards/AccessoriesManager.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/collection/CollectionSystem.h"
#include "systems/crafting/CraftManager.h"
#include "systems/friends/FriendModel.h"
#include "systems/furniture/JewelryBoxModel.h"
#include "systems/items/Backpack.h"
#include "systems/items/StorageModel.h"
#include "systems/milestones/LiChengDataMrg.h"
#include "systems/missions/MissionSystem.h"
#include "systems/missions/RangeMissionController.h"
#include "systems/pets/AnimalModel.h"
#include "systems/prompts/AutoShowViewController.h"
#include "systems/shops/ShopSystem.h"
#include "systems/social/MailModel.h"
#include "systems/social/TalkModel.h"
#include "systems/team/SocializeSystem.h"
#include "systems/trade/DispatchCenterModel.h"
#include "systems/trade/NightMarketModel.h"
#include "views/common/UINodeManager.h"
#include "views/crafting/GetBuildControll.h"
#include "views/guides/GuideSystemController.h"
#include "views/hud/MainView.h"
#include "world/GameMap.h"
#include "world/mines/LightSystemController.h"
#include "world/mines/MineSystemController.h"
#include "world/objects/animals/Animal.h"
#include "world/objects/buildings/Box.h"

namespace kyv {
namespace {

constexpr std::string_view kResetPrompt = "reset";
constexpr float kResetPromptSeconds = 2;

void closeMapSwitchScreen() {
    if (MainView* hud = MainGame::hud()) {
        hud->deleteSwitchMapBg();
    }
}

}  // namespace

void MainGame::reset() {
    if (isRunning()) {
        closeMapSwitchScreen();
        bootState = BootState::Reset;
    }
}

void MainGame::showResetView() {
    const bool loggingIn = bootState >= BootState::Auth && bootState <= BootState::WaitForRealName;
    const bool inWorld =
        (bootState >= BootState::Initialize && bootState <= BootState::Running) || bootState == BootState::ReloadMap;
    if (!loggingIn && !inWorld) {
        // The login screen needs no socket, and a reset or a connection under way brings its own.
        return;
    }
    noteDrop();
    UIViewMgr::getInstance()->hideView(UINAME::CommomPop);
    if (loggingIn) {
        connectAgainLater();
    } else if (!isRunning() || askBeforeConnecting_ || UIViewMgr::getInstance()->isViewShow(UINAME::Loading)) {
        // During the boot the waiting steps would wait for good, so what was loaded goes at once. The connect step
        // after the reset waits out the delay, or asks the player.
        closeMapSwitchScreen();
        bootState = BootState::Reset;
    } else if (!UIViewMgr::getInstance()->getUILayer()->childByName(kResetPrompt)) {
        showResetPrompt();
    }
}

void MainGame::showResetPrompt() {
    ui::Image& prompt = UIViewMgr::getInstance()->getUILayer()->add<ui::Image>();
    prompt.setName(kResetPrompt);
    prompt.setSize(windowSize);
    prompt.setNormalizedPosition(kCenter);
    prompt.setZ(uiDepth::kCover);

    const Ref<PLabel> label = PLabel::create("正在重新连接...", 30);
    label->setName("text");
    label->setTextColor(kBlack);
    label->setAnchor(kCenter);
    label->setNormalizedPosition(kCenter);
    prompt.addChild(label);

    prompt.runAction(
        act::sequence({act::delay(kResetPromptSeconds), act::call([this] { reset(); }), act::removeSelf()}));
}

void MainGame::returnToLogin() {
    if (isRunning()) {
        returnToLoginPending = true;
        WSManager::instance->disconnect();
    }
}

void MainGame::resetGametoLogin() {
    returnToLogin();
    reset();
    closeMapSwitchScreen();
}

void MainGame::loginOut() {
    credentials::store(kTokenKey, "");
    loginToken.clear();
    WSManager::instance->disconnect();
}

void MainGame::releaseWorld() {
    if (player_) {
        player_->joinPathThread();
    }
    // Those that are on no map are not ended by one.
    const auto endAll = [](auto& table) {
        for (const auto& [id, object] : std::exchange(table, {})) {
            if (object) {
                object->destroy();
            }
        }
    };
    endAll(npcTable);
    endAll(otherPlayerTable);
    endAll(animalTable);
    for (const auto& [id, box] : boxTable) {
        box->clear();
    }
    for (const auto& [id, map] : std::map(mapTable)) {
        map->eradicate();
        map->removeFromParent();
    }
    currentMap.reset();
    mapTable.clear();
    boxTable.clear();
    wildAnimalTable.clear();
    petHouseTable.clear();
    portalTable.clear();
    entryPortalBuildings.clear();
    interiorMapBuildings.clear();
    teleportTarget.reset();
    chargeBar_.reset();
    Npc::clear();
    objectPass_->clear();
}

void MainGame::leaveForGood() {
    // What outlives the game in the process: a game started after it there, as the tests start one after another,
    // finds none of this one's controllers set, no guide running, no tutorial on its step, no toast waiting and no
    // command routed to the scripts that go with it.
    BehaviorController::getInstance()->clean();
    MovieShowMgr::getInstance()->clean();
    MineSystemController::clear();
    AutoShowViewController::clear();
    LightSystemController::clear();
    RangeMissionController::clear();
    LiChengDataMrg::clear();
    GetBuildControll::clear();
    GuideSystemController::endGame();
    MsgMgr::endGame();
    LuaNetMgr::getInstance()->clear();
    forgetAccount();
    if (WSManager::instance) {
        // This game's link, which left open would go on handing its server's frames to the next game; then the frames
        // held back for a running game that will not come, and the events of those already read.
        WSManager::instance->disconnectQuietly();
        WSManager::instance->clearCacheQueue();
    }
    EventMgr::getInstance()->dropQueued();
    // The mine layers that the server named, the props of the package's tiled maps and the views' shared nodes: the
    // next game hears, reads and builds its own.
    minemapIdList = {kMineEntranceMapId};
    GameMap::forgetGidMap();
    UINodeManager::end();
}

void MainGame::forgetAccount() {
    AnimalModel::getInstance()->clear();
    FriendModel::getInstance()->forgetAccount();
    MailModel::getInstance()->forgetAccount();
    TalkModel::getInstance()->clearData();
    StorageModel::getInstance()->clearData();
    DispatchCenterModel::getInstance()->clearData();
    NightMarketModel::getInstance()->clearData();
    if (CollectionSystem::instance) {
        // The new dots: the next account's own come with its marks.
        CollectionSystem::instance->clearUnreadData();
    }
    JewelryBoxModel::getInstance()->forgetBox();
}

void MainGame::leaveWorld() {
    setLoadingBackdropsVisible(true);
    player_->leaveWorld();
    BehaviorController::getInstance()->clean();
    MovieShowMgr::getInstance()->clean();
    MineSystemController::clear();
    AutoShowViewController::clear();
    LightSystemController::clear();
    GuideSystemController::clear();
    RangeMissionController::clear();
    LiChengDataMrg::clear();

    releaseWorld();
    CraftManager::instance->clear();
    ShopSystem::instance->resetNightMarket();
    Backpack::instance->clearHeld();

    townLevel = 1;
    townExp = beauty = money = diamond = 0;
    stepDone = backpackCheckPending = townCheckPending = skipTownCheck = false;
    // What an interrupted cut-scene had set going must not run on in the next world.
    cutSceneStepTimer_ = 0;
    zoomTween_ = {};
    pan_.reset();

    if (minimapOverlay_) {
        minimapOverlay_->removeFromParent();
    }
    TouchZoomer::eradicate();
    UIViewMgr::getInstance()->hideAll();
}

void MainGame::resetGame() {
    WSManager::instance->disconnectQuietly();
    UIViewMgr::getInstance()->getUILayer()->removeChildByName(kResetPrompt);
    UIViewMgr::getInstance()->cancelFades();
    fadeInProgress = false;
    GetBuildControll::clear();
    leaveWorld();

    homeBuildingId = homeBuildingMapId = 0;
    zoomEasing = false;
    MissionSystem::instance->reset();
    CharacterSystem::instance->clear();
    AccessoriesManager::instance->clearData();
    // Their replies went with the connection: the next receipt's reply is the next receipt's.
    MailModel::getInstance()->forgetReceipts();
    SocializeSystem::instance->onLeaveGuest();
    UINodeManager::instance->clearNode();
    CollectionSystem::instance->codexLoaded = false;

    bootState = std::exchange(returnToLoginPending, false) ? BootState::ShowLogin : BootState::PrepareConnect;
    script::executeString("gLuaGlobal.UIViewMgr:onResetGame()");
}

void MainGame::reloadMapProc() {
    leaveWorld();
    openLoadingView();
    if (isAway()) {
        showProgress(75, kConnectingCaption, true);
    }
    bootState = BootState::InitializeMap;
}

}  // namespace kyv
