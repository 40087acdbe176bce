#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/BillboardExchange.h"
#include "core/BootState.h"
#include "core/Portal.h"
#include "engine/scene/Node.h"
#include "foundation/Common.h"
#include "foundation/Tiles.h"

namespace engine {
class Camera;
class ColorLayer;
class MeshNode;
class Sprite;
enum class Blend : std::uint8_t;
namespace net {
class HttpClient;
struct HttpResponse;
}  // namespace net
}  // namespace engine

namespace kyv {

class Animal;
class Box;
class Building;
class GameMap;
class HotUpdater;
class House;
class LoadingView;
class MainView;
class MapObject;
class Npc;
class ObjectPass;
class PetObj;
class Player;
class WildAnimal;
enum class UpdateKind;

/// The part of the map that the window shows, in map pixels. Map y grows downward, so `minY` is the upper edge.
struct VisibleRect {
    float left = 0;
    float right = 0;
    float minY = 0;
    float maxY = 0;
};

/// What the map draws over itself for developers.
struct DebugOverlays {
    bool objectOutlines = false;
    bool blockGrid = false;
    bool pathHeat = false;
    bool facilityRanges = false;
    bool playerFacing = false;
};

/// Where the two worker figures of a busy building stand, and the second one's horizontal scale.
struct BuildingManInfo {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    int sx2 = 0;
};

/// The solid rectangle of an object, relative to its position.
struct MoveCollisionInfo {
    int offsetX = 0;
    int offsetY = 0;
    int width = 0;
    int high = 0;
};

/// The game controller: it walks the boot, runs the frame, and keeps the maps, the camera and the town's counters.
/// Main thread. Map objects may read it during the object pass, and may call what says "any thread".
class MainGame : public Node {
public:
    static inline MainGame* instance = nullptr;

    MainGame();
    ~MainGame() override;
    static Ref<MainGame> create();

    void update(float dt) override;
    /// Stops and joins every thread that works for the game.
    void shutDown();

    // Boot and session (MainGameBoot.cpp, MainGameLogin.cpp, MainGameEntry.cpp)

    BootState bootState = BootState::EarlyInit;
    bool isRunning() const { return bootState == BootState::Running; }

    std::string loginToken;
    std::int64_t userId = 0;
    std::int64_t worldStartTime = 0;
    int playerAge = 20;
    bool stepDone = false;  ///< The server has answered everything up to the last barrier.
    int mapPiecesExpected = 0;
    int mapPiecesLoaded = 0;
    bool loadOwnWorld = false;  ///< Whether to ask for what only the player's own world has.
    bool atHome = true;
    bool returnToLoginPending = false;

    /// Creates the models that the configuration tables fill.
    static void initDataSingletons();
    /// Creates the sound, the link and the models that count on the tables being there.
    static void initSessionSingletons();
    void createPlayer();
    void earlyInit();
    void retrieveData();
    /// Reads the tables that come with the package.
    void loadPackageData();
    void loadResource();
    void connect();
    void waitForConnection();
    /// The account has been logged in elsewhere: the connection ends, and the player is asked before this game takes
    /// the account back.
    void yieldAccount();
    /// The server cannot read the account's saves and has refused the login; it keeps them as they are.
    void showSavesUnreadable();
    void finishAuth();
    void failAuth();
    void enterIdInfo(const std::string& name, const std::string& idNumber);
    void enterIdInfoComplete(const net::HttpResponse& response);
    void initialize();
    void initializeMap();
    void initializeData();
    void postInitialize();

    // The way back (MainGameReset.cpp)

    void reset();
    /// The socket was open and has closed.
    void showResetView();
    void returnToLogin();
    void resetGametoLogin();
    void loginOut();
    void resetGame();
    void reloadMapProc();

    // Hot update (MainGameHotUpdate.cpp)

    enum class PatchState { Downloading = 1, Unpacking = 2, Finished = 3 };
    std::atomic<PatchState> patchState = PatchState::Downloading;
    std::atomic<float> downloadProgress = 0;
    std::atomic<float> unpackProgress = 0;

    void loadTexTure();
    void unloadTexTure();
    /// Puts the folders of unpacked updates in front of the search paths and asks what has been published.
    void startPatchCheck();
    void showDownPathView(const std::string& archiveName, std::int64_t bytes);
    void showDownSoView(const std::string& archiveName, std::int64_t bytes);
    void downloadPatch(const std::string& archiveName);
    void downloadSo(const std::string& archiveName);
    void finishPatchCheck();
    void waitPatchState();

    // The running frame (MainGameFrame.cpp, MainGameKeys.cpp)

    static constexpr int kSeasonUnknown = 4;
    int season = kSeasonUnknown;
    /// Set these after changing the backpack or the town's counters: the frame sends one check at most.
    bool backpackCheckPending = false;
    bool townCheckPending = false;
    bool skipTownCheck = false;
    DebugOverlays debugOverlays;

    /// Null while the game does not run.
    static MainView* hud();
    void mainGame(float dt);
    void updateInput();
    void loadedHandle();
    /// Whether the game runs and its loading screen has gone.
    bool isLoaded() const { return isRunning() && loadingHideTimer_ <= 0; }
    /// The cut-scene goes to its next step after that many seconds.
    void MovieShowGoNext(float delay) { cutSceneStepTimer_ = delay; }

    /// Has the object updated on a worker in each frame from the next pass on, until it is removed or has no owner.
    /// Any thread.
    void addUpdate(MapObject* object);
    void removeUpdate(MapObject* object);
    /// For whatever an object's update may not do on its worker. The main thread runs `action` when the pass has
    /// ended, in the order the objects registered; outside a pass it runs at once. The object is still alive then,
    /// but an earlier action may have taken it off its map, so make the deciding check inside `action`.
    void afterPass(std::function<void()> action);
    ObjectPass& objectPass() { return *objectPass_; }

    // Camera (MainGameCamera.cpp)

    Size windowSize;
    Ref<Camera> worldCamera;
    Ref<Camera> uiCamera;
    Vec2 cameraCenter;
    VisibleRect visibleRect;
    float zoom = 1;
    float zoomTarget = 1;
    bool zoomEasing = false;

    void createCameras();
    void updateCamera();
    void updateCameraOnSetMap();
    /// The tween takes half of `duration`.
    void initCameraScaleAction(float from, float to, float duration);
    /// Moves the tween on by that many seconds of its `duration`.
    void updateCameraScaleAction(float dt);
    /// Pans from the player by (dx, dy) in `time` hundredths of a second.
    void initMoveCamera(float dx, float dy, float time, bool nextStep);
    void setLocalScale(float scale, float dt);
    void snapLocalScale();
    /// The map position under a point of the window, and the other way round.
    Vec2 screenToMap(Vec2 screen) const;
    Vec2 mapToScreen(Vec2 mapPosition) const;

    // Maps and portals (MainGameMaps.cpp)

    std::map<int, Ref<GameMap>> mapTable;
    Weak<GameMap> currentMap;
    std::map<int, Portal> portalTable;
    std::map<int, Weak<Building>> entryPortalBuildings;  ///< By the id of the portal that is its door.
    std::map<int, Weak<Building>> interiorMapBuildings;  ///< By the id of its interior.
    int homeBuildingId = 0;
    int homeBuildingMapId = 0;
    Weak<MapObject> teleportTarget;
    bool fadeInProgress = false;

    /// Does nothing for an id that is loaded. A flexible map needs a template. `request` asks for the block grid.
    void createMap(int mapId, int templateId, bool request);
    GameMap* getMapById(int mapId) const;
    int getCurrentMapId() const;
    void setCurrentMap(int mapId);
    void preSwitchMapHandler(int oldMapId, int newMapId);
    void switchedMapHandler(int newMapId, int oldMapId);
    void guideEnterMapHandle(int mapId);
    int getNewFlexibleMapId() const;

    void addPortal(int id, int mapId, int x, int y, int linkedId, bool flag);
    /// Null when there is none.
    Portal* getPortal(int id);
    int getNewPortalId() const;
    void portalTo(int portalId);
    void transitionLoading(const Portal& portal);

    std::vector<Building*> getAllBuildingsByItemId(int itemId) const;
    std::vector<House*> getAllHouses() const;
    std::vector<Building*> getPathfindBuildingList() const;

    // The town's counters (MainGameEconomy.cpp). With `sync`, the next frame compares them with the server's.

    int townLevel = 1;
    int townExp = 0;  ///< Within the level.
    int beauty = 0;
    int money = 0;
    int moneyCap = 1'500'000;
    int diamond = 0;  ///< Jade.
    int friendCoins = 0;
    std::int64_t seedCount = 0;

    void addTownExp(int amount, bool sync);
    bool isMaxTownLvl() const;
    void checkLicheng_redPoint();
    void addBeauty(int amount, bool sync);
    /// True when it is *refused*, with a toast, for the level's cap. Spending is never refused.
    bool addMoney(int amount, bool checkCap, bool sync);
    /// True, with a toast, when the amount would take the money *over* the cap.
    bool checkAddMoneyLimit(int amount) const;
    void setMoney(int amount) { money = amount; }
    int getMoney() const { return money; }
    bool checkMoney(int amount) const { return money >= amount; }
    void addDiamond(int amount, bool sync);
    void addFriendCoin(int amount);
    /// The world's start minus now, in milliseconds: negative while the world runs.
    std::int64_t getWorldStartTs() const;

    std::map<int, BillboardExchange> billboardExchanges;
    int banquetBuildingId = 0;
    int banquetMapId = 0;
    int banquetCost = 0;

    void addBillboardExchange(BillboardExchange offer);
    std::vector<BillboardExchange> getBillboardExchangeList() const;
    bool exchangeBillboardItem(int offerId);
    void inviteEat();
    void subInviteEatMoney();

    // Who and what is in the world (MainGameRegistry.cpp)

    std::map<int, Ref<Npc>> npcTable;
    std::map<int, Ref<Npc>> otherPlayerTable;
    std::map<int, Ref<Animal>> animalTable;
    std::map<int, Ref<WildAnimal>> wildAnimalTable;
    std::map<int, Ref<PetObj>> petHouseTable;
    std::map<int, Ref<Box>> boxTable;

    Npc* addNewNpc(int npcId);
    Npc* getNpcById(int npcId) const;
    std::vector<Npc*> getNpcList() const;
    std::vector<Npc*> getInviteNpcList() const { return getNpcList(); }
    Npc* addNewOtherPlayer(int playerId);
    Npc* getOtherPlayer(int playerId) const;
    void removeOtherPlayer(int playerId);
    Box* getBox(int boxId) const;
    int getNewAnimalId() const;
    int getNewWildAnimalId() const;
    int getNewBoxId() const;
    /// Copies for another map, registered for update. An animal's takes the source's place in `animalTable`, and is
    /// null when it is neither poultry nor livestock.
    Ref<Animal> copyAnimal(const Animal* source);
    Ref<PetObj> copyPet(const PetObj* source);

    void initBuildingManData(std::string_view text);
    void initMoveCollisionData(std::string_view text);
    /// Both by item id.
    const std::map<int, BuildingManInfo>& getBuildingManInfoMap() const { return buildingManInfo_; }
    const std::map<int, MoveCollisionInfo>& getMoveCollisionInfoMap() const { return moveCollisionInfo_; }

    // What is drawn over the map (MainGameLayers.cpp)

    /// Hidden at the start of every frame; the player shows it again while it walks by itself.
    Ref<Sprite> pathMarker;

    /// Cut-scenes fade it.
    ColorLayer* getLayerColor() const { return colorLayer_; }
    ColorLayer* getDarkLayer() const { return darkLayer_; }
    void setFilterColor(Color color, Blend blend);
    void createDarkEnvironment();
    /// Shows a light for one frame, to try out how it looks.
    void onDrawLight();
    /// The charge bar over the player.
    void updateXuLiUI(bool show, int value);

private:
    struct ZoomTween {
        float from = 1;
        float to = 1;
        float duration = 0;
        float remaining = 0;
    };
    struct CameraPan {
        Vec2 start;
        Vec2 target;
        float duration = 0;
        float remaining = 0;
        bool nextStep = false;
    };

    static constexpr const char* kConnectingCaption = "连接中……";

    void stepBoot(float dt);
    void takeBootStep(float dt);
    void createLoadingBackdrops();
    void setLoadingBackdropsVisible(bool visible);
    void openLoadingView();
    void showProgress(float percent, const std::string& caption, bool visitStyle = false);
    bool isAway() const;
    void waitForData();
    void listSheets();
    void loadSheets();
    void showNotice();
    void showLogin();
    void closeLogin();
    void prepareConnect();
    void showRetryPrompt();
    /// A fresh round of tries, at once.
    void retryConnection();
    /// Counts a lost connection, and says when the next try may be made.
    void noteDrop();
    /// After a connection lost at the login.
    void connectAgainLater();
    void sendAuth();
    void waitForAuth();
    void showRealNameForm();
    void waitForMaps();
    void leaveWhenStepDone(BootState next);

    void offerUpdate(std::string_view what, std::int64_t bytes, std::function<void()> download);
    void startUpdate(const std::string& archiveName, UpdateKind kind, std::function<void()> onInstalled);

    void showResetPrompt();
    void releaseWorld();
    /// What a reset and a map reload have in common.
    void leaveWorld();

    void updateObjects(float dt);
    void updateAnimals(float dt);
    void updateTimers(float dt);
    void sendPendingChecks();
    void handleDeveloperKeys();
    void toggleMinimapOverlay();

    Vec2 playerNodePosition() const;
    void placeCamera(Vec2 center);
    void placeWeather(bool shiftParticles);
    void stepCameraScripts(float dt);
    void stepZoomEasing(float dt);

    void requestMapContents(int mapId);
    std::vector<Building*> buildingsWhere(const std::function<bool(const Building&)>& wanted) const;

    void createLayers();
    void createPathMarker();
    void removeDarkEnvironment();

    Ref<Player> player_;
    std::unique_ptr<ObjectPass> objectPass_;
    std::unique_ptr<net::HttpClient> http_;
    bool waitingIdInfoResponse_ = false;
    /// Frames left of the wait for the socket; counts down from each connect.
    int connectCountdown_ = 0;
    /// Connections lost since the game last ran, or since the player last asked for a try.
    int connectionDrops_ = 0;
    /// No connection is tried before this time of the engine's clock.
    std::int64_t nextTryMillis_ = 0;
    /// Set after too many drops, or when another game has the account: the connect step asks the player first.
    bool askBeforeConnecting_ = false;
    /// Another game has logged in on the account, so the question is whether to take it back.
    bool accountInUseElsewhere_ = false;
    /// When the wait for the login's answer ends, on the engine's clock.
    std::int64_t authDeadlineMillis_ = 0;
    std::vector<std::string> resourceList_;
    std::size_t resourceIndex_ = 0;
    Weak<LoadingView> loadingView_;
    Ref<Node> loadingSpine_;
    Ref<Node> loadingBackdrop_;

    /// The download and the unpacking in progress; letting go of it ends them.
    std::shared_ptr<HotUpdater> hotUpdater_;
    Ref<Sprite> hotUpdateBackdrop_;

    float cutSceneStepTimer_ = 0;
    float birdTimer_ = 0;
    float loadingHideTimer_ = 0;
    float refreshTimer_ = 0;
    ZoomTween zoomTween_;
    std::optional<CameraPan> pan_;
    bool weatherPlaced_ = false;

    std::map<int, BuildingManInfo> buildingManInfo_;
    std::map<int, MoveCollisionInfo> moveCollisionInfo_;

    Ref<ColorLayer> colorLayer_;
    Ref<ColorLayer> darkLayer_;
    Ref<Node> weatherContainer_;
    Ref<MeshNode> filterSprite_;
    Weak<Node> playerLight_;
    Weak<Node> chargeBar_;
    Weak<Node> minimapOverlay_;
};

}  // namespace kyv
