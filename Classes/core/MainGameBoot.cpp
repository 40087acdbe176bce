#include "core/MainGame.h"
#include "foundation/ui/MsgMgr.h"

#include "actors/animals/UnconsciousAnimalDataProvider.h"
#include "actors/cutscenes/MovieShowMgr.h"
#include "actors/npc/ScriptSystem.h"
#include "actors/player/Player.h"
#include "core/ServerEntry.h"
#include "core/screens/loading/LoadingView.h"
#include "engine/animation/Skeleton.h"
#include "engine/host/Application.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/io/Settings.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Stage.h"
#include "foundation/SoundSystem.h"
#include "foundation/Tables.h"
#include "foundation/Utilities.h"
#include "foundation/events/EventMgr.h"
#include "foundation/ui/UIViewMgr.h"
#include "net/Endpoints.h"
#include "net/WSManager.h"
#include "net/storage/DataRetriever.h"
#include "systems/achievements/AchievementManager.h"
#include "systems/cards/AccessoriesManager.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/cards/IAPManager.h"
#include "systems/cards/SkillSystem.h"
#include "systems/cards/SleepManager.h"
#include "systems/cards/SpinePosDataProvider.h"
#include "systems/collection/CollectionSystem.h"
#include "systems/crafting/CraftManager.h"
#include "systems/items/Backpack.h"
#include "systems/items/HouseDataProvider.h"
#include "systems/items/ItemProvider.h"
#include "systems/items/RecycleManager.h"
#include "systems/mailbox/MailBoxSystem.h"
#include "systems/milestones/LiChengDataMrg.h"
#include "systems/missions/MissionSystem.h"
#include "systems/shops/ShopSystem.h"
#include "systems/team/SocializeSystem.h"
#include "systems/visits/VisitSystem.h"
#include "views/common/UINodeManager.h"
#include "world/areas/MapUnlockManager.h"
#include "world/objects/animals/AnimalProvider.h"
#include "world/objects/buildings/BuildingDataProvider.h"
#include "world/objects/farming/CropDataProvider.h"

namespace kyv {
namespace {

constexpr const char* kInitialising = "正在初始化……";

std::string readPackageFile(std::string_view name) { return files::read(name).value_or(""); }

/// The sheets that the boot loads, in its order.
std::vector<std::string> listedSheets() {
    const std::string list = readPackageFile("plist.txt");
    return list.empty() ? std::vector<std::string>{} : splitStringByDelimiter(list, "\r\n");
}

void loadSheet(const std::string& line) {
    if (line.find(".png") != std::string::npos) {
        textures::load(line);
    }
    if (line.find(".plist") != std::string::npos) {
        frames::loadSheet(line);
    }
}

void loadVolumes() {
    constexpr float kUnset = -1;
    if (const float volume = settings::getFloat("bgmvolume", kUnset); volume > kUnset) {
        SoundSystem::instance->setBgmVolume(volume, false);
    }
    if (const float volume = settings::getFloat("sevolume", kUnset); volume > kUnset) {
        SoundSystem::instance->setSeVolume(volume, false);
    }
}

/// The steps that need nothing from outside but the replies already in, and open no view: they follow the step
/// before in the same frame, so that the boot waits for frames only where it waits for something else. The sheets
/// are loaded, and the connection prepared and made, in frames of their own, where a restart or a retry meets them.
bool followsAtOnce(BootState state) {
    using enum BootState;
    return contains(std::array{RetrieveData, WaitForData, ListSheets, LoadResource, WaitForInitialize, InitializeMap,
                               WaitForMaps, InitializeData, WaitForWorld},
                    state);
}

/// The steps that wait for the disk, a thread or the server and count no frames: the next frame need not wait for its
/// time. The views wait for the player.
bool hurries(BootState state) {
    using enum BootState;
    return contains(std::array{EarlyInit, HotUpdate, RetrieveData, WaitForData, ListSheets, LoadSheets, LoadResource,
                               PrepareConnect, Connect, Auth, WaitForAuth, Initialize, WaitForInitialize, InitializeMap,
                               WaitForMaps, InitializeData, WaitForWorld, PostInitialize},
                    state);
}

}  // namespace

void MainGame::stepBoot(float dt) {
    const BootState first = bootState;
    for (BootState before = bootState;; before = bootState) {
        takeBootStep(dt);
        if (bootState == before || !followsAtOnce(bootState)) {
            break;
        }
        // What the step posted is heard before the next, as at the end of a frame.
        EventMgr::getInstance()->processEvent();
    }
    // The wait for the socket hurries while it opens; once it has failed, it only waits for the time of the prompt.
    const bool opening = bootState == BootState::WaitForConnection && !WSManager::instance->isClosed();
    // The game's first frame follows the boot's last step at once, as each step followed the one before, rather than
    // at the next refresh.
    const bool entering = bootState == BootState::Running && first != BootState::Running;
    if (hurries(bootState) && bootState != first) {
        host::hurryOn();
    } else if (hurries(bootState) || opening || entering) {
        host::hurry();
    }
}

void MainGame::takeBootStep(float dt) {
    using enum BootState;
    switch (bootState) {
        case EarlyInit: return earlyInit();
        case HotUpdate: return waitPatchState();
        case RetrieveData: return retrieveData();
        case WaitForData: return waitForData();
        case ListSheets: return listSheets();
        case LoadSheets: return loadSheets();
        case LoadResource: return loadResource();
        case ShowNotice: return showNotice();
        case ShowLogin: return showLogin();
        case LoginDone: return closeLogin();
        case PrepareConnect: return prepareConnect();
        case Connect: return connect();
        case WaitForConnection: return waitForConnection();
        case Auth: return sendAuth();
        case WaitForAuth: return waitForAuth();
        case ShowRealName: return showRealNameForm();
        case Initialize: return initialize();
        case WaitForInitialize:
            // The maps have been asked for behind the barrier.
            leaveWhenStepDone(WaitForMaps);
            if (bootState == WaitForMaps) {
                showProgress(75, kConnectingCaption);
            }
            return;
        case InitializeMap: return initializeMap();
        case WaitForMaps: return waitForMaps();
        case InitializeData: return initializeData();
        case WaitForWorld: return leaveWhenStepDone(PostInitialize);
        case PostInitialize: return postInitialize();
        case Running: return mainGame(dt);
        case Reset: return resetGame();
        case ReloadMap: return reloadMapProc();

        // A view or a reply moves these on.
        case WaitForNotice:
        case WaitForLogin:
        case WaitForRealName:
        case WaitForRetry: return;
    }
}

void MainGame::initDataSingletons() {
    ItemProvider::init();
    CropDataProvider::init();
    DataRetriever::init();
    SkillSystem::init();
    MissionSystem::init();
    ScriptSystem::init();
    ShopSystem::init();
    AnimalProvider::init();
    CraftManager::init();
    BuildingDataProvider::init();
    CharacterSystem::init();
    IAPManager::init();
    AccessoriesManager::init();
    UnconsciousAnimalDataProvider::init();
    SpinePosDataProvider::init();
    HouseDataProvider::init();
    MapUnlockManager::init();
    MailBoxSystem::init();
    CollectionSystem::init();
    RecycleManager::init();
    AchievementManager::init();
    SleepManager::init();
    LiChengDataMrg::getInstance();
}

void MainGame::earlyInit() {
    loadTexTure();
    initDataSingletons();
    banquetBuildingId = banquetMapId = banquetCost = 0;
    createCameras();
    createLoadingBackdrops();
    openLoadingView();
    showProgress(0, kInitialising);

    bootState = BootState::HotUpdate;
    patchState = PatchState::Downloading;
    downloadProgress = 0;
    unpackProgress = 0;
    startPatchCheck();
}

void MainGame::createLoadingBackdrops() {
    const Ref<Skeleton> spine = Skeleton::load("spine/loading/loading2");
    spine->setName("loadingBg");
    spine->play("idle", true);
    loadingSpine_ = spine;
    loadingBackdrop_ = make<Sprite>("res/bg/spineBg_2.png");
    loadingBackdrop_->setScale(LoadingScreen::backdropScale());
    if (windowSize.width >= LoadingScreen::kBackdropWidth) {
        loadingSpine_->setScale(windowSize.width / windowSize.height * 0.468f);
    }
    for (Node* node : {loadingBackdrop_, loadingSpine_}) {
        node->setNormalizedPosition(kCenter);
        node->setZ(uiDepth::kLoadingBackdrop);
        Stage::get().scene()->addChild(node);
    }
}

void MainGame::setLoadingBackdropsVisible(bool visible) {
    if (loadingSpine_) {
        loadingSpine_->setVisible(visible);
        loadingBackdrop_->setVisible(visible);
    }
}

void MainGame::openLoadingView() { loadingView_ = UIViewMgr::getInstance()->showView<LoadingView>(UINAME::Loading); }

void MainGame::showProgress(float percent, const std::string& caption, bool visitStyle) {
    if (loadingView_ && visitStyle) {
        loadingView_->setVisitPercentValue(percent, caption);
        loadingView_->showSpine();
    } else if (loadingView_) {
        loadingView_->setPercentValue(percent, caption);
    }
}

void MainGame::retrieveData() {
    DataRetriever::instance->getVersionList();
    DataRetriever::instance->getAllTables();
    bootState = BootState::WaitForData;
    loadPackageData();
    resourceList_ = listedSheets();
    resourceIndex_ = 0;
}

void MainGame::loadPackageData() {
    initBuildingManData(readPackageFile("BuildingMan.json"));
    MovieShowMgr::getInstance()->initRunDocData(Json::parse(readPackageFile("MovieShowData.json")));
    initMoveCollisionData(readPackageFile("MoveCollision.json"));
}

void MainGame::waitForData() {
    showProgress(DataRetriever::instance->getPercent() * 0.2f, kInitialising);
    if (DataRetriever::instance->checkComplete()) {
        bootState = BootState::ListSheets;
        return;
    }
    // The sheets need nothing of the tables: while the listing of these is on its way, the sheets are loaded, in
    // their order. A look that waited would give its core away, and under load not have it back for many
    // milliseconds. Their own step shows what it showed.
    while (resourceIndex_ < resourceList_.size()) {
        loadSheet(resourceList_[resourceIndex_++]);
    }
}

// The sheets were listed with the tables' request.
void MainGame::listSheets() { bootState = BootState::LoadSheets; }

void MainGame::loadSheets() {
    const std::size_t count = resourceList_.size();
    while (resourceIndex_ < count) {
        loadSheet(resourceList_[resourceIndex_++]);
    }
    // All of them in this frame, which shows the last.
    if (count > 0) {
        showProgress(60, fmt::format("加载资源中…… {}/{}", count, count));
    }
    bootState = BootState::LoadResource;
}

void MainGame::initSessionSingletons() {
    BuildingDataProvider::instance->loadJson();
    SoundSystem::init();
    WSManager::init();
    Backpack::init();
    SocializeSystem::init();
    VisitSystem::init();
    UINodeManager::init();
}

void MainGame::createPlayer() {
    player_ = make<Player>();
    player_->init();
    player_->setSpriteSet("chr1");
}

void MainGame::loadResource() {
    zoomEasing = false;
    initSessionSingletons();
    createPlayer();
    // It drops throttled toasts for its first two seconds, which must not be those of the first refusal.
    MsgMgr::getInstance();
    setCameraMask(kWorldCameraMask);

    loginToken = credentials::load(kTokenKey).value_or("");
    ServerEntry::stored().use();
    loadVolumes();
    bootState = loginToken.empty() ? BootState::ShowNotice : BootState::PrepareConnect;
}

}  // namespace kyv
