#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "foundation/Common.h"
#include "foundation/Tiles.h"
#include "systems/game/GameHooks.h"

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

/// The game controller: it walks the boot, runs the frame, and keeps the maps, the camera and the town's counters.
/// Main thread. Map objects may read it during the object pass, and may call what says "any thread".
class MainGame : public Node, public GameHooks {
public:
    static inline MainGame* instance = nullptr;

    MainGame();
    ~MainGame() override;
    static Ref<MainGame> create();

    void update(float dt) override;
    /// Stops and joins every thread that works for the game.
    void shutDown();

    // Boot and session (MainGameBoot.cpp, MainGameLogin.cpp, MainGameEntry.cpp)

    std::string loginToken;
    bool loadOwnWorld = false;  ///< Whether to ask for what only the player's own world has.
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
    void yieldAccount() override;
    /// The server cannot read the account's saves and has refused the login; it keeps them as they are.
    void showSavesUnreadable() override;
    void finishAuth() override;
    void failAuth();
    void enterIdInfo(const std::string& name, const std::string& idNumber);
    void enterIdInfoComplete(const net::HttpResponse& response);
    void initialize();
    void initializeMap();
    void initializeData();
    void postInitialize();

    // The way back (MainGameReset.cpp)

    void reset();
    void showResetView() override;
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
    void showDownPathView(const std::string& archiveName, std::int64_t bytes) override;
    void showDownSoView(const std::string& archiveName, std::int64_t bytes) override;
    void downloadPatch(const std::string& archiveName);
    void downloadSo(const std::string& archiveName) override;
    void finishPatchCheck() override;
    void waitPatchState();

    // The running frame (MainGameFrame.cpp, MainGameKeys.cpp)

    /// Null while the game does not run.
    static MainView* hud();
    void mainGame(float dt);
    void updateInput();
    void loadedHandle();
    /// Whether the game runs and its loading screen has gone.
    bool isLoaded() const { return isRunning() && loadingHideTimer_ <= 0; }
    void MovieShowGoNext(float delay) override { cutSceneStepTimer_ = delay; }

    void addUpdate(MapObject* object) override;
    void removeUpdate(MapObject* object) override;
    void afterPass(std::function<void()> action) override;
    ObjectPass& objectPass() override { return *objectPass_; }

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
    void updateCamera() override;
    void updateCameraOnSetMap();
    void initCameraScaleAction(float from, float to, float duration) override;
    /// Moves the tween on by that many seconds of its `duration`.
    void updateCameraScaleAction(float dt);
    void initMoveCamera(float dx, float dy, float time, bool nextStep) override;
    void setLocalScale(float scale, float dt);
    void snapLocalScale();
    /// The map position under a point of the window, and the other way round.
    Vec2 screenToMap(Vec2 screen) const;
    Vec2 mapToScreen(Vec2 mapPosition) const;

    // Maps and portals (MainGameMaps.cpp)

    void createMap(int mapId, int templateId, bool request) override;
    GameMap* getMapById(int mapId) const override;
    int getCurrentMapId() const override;
    void setCurrentMap(int mapId) override;
    void preSwitchMapHandler(int oldMapId, int newMapId);
    void switchedMapHandler(int newMapId, int oldMapId);
    void guideEnterMapHandle(int mapId);
    int getNewFlexibleMapId() const override;
    /// Lets the mines stop the avatar and open their notice.
    void fillMineHooks();

    void addPortal(int id, int mapId, int x, int y, int linkedId, bool flag) override;
    Portal* getPortal(int id) override;
    int getNewPortalId() const override;
    void portalTo(int portalId) override;
    void transitionLoading(const Portal& portal);

    std::vector<Building*> getAllBuildingsByItemId(int itemId) const;
    std::vector<House*> getAllHouses() const;
    std::vector<Building*> getPathfindBuildingList() const;

    // The town's counters (MainGameEconomy.cpp). With `sync`, the next frame compares them with the server's.

    void addTownExp(int amount, bool sync) override;
    bool isMaxTownLvl() const;
    void checkLicheng_redPoint();
    void addBeauty(int amount, bool sync) override;
    bool addMoney(int amount, bool checkCap, bool sync) override;
    /// True, with a toast, when the amount would take the money *over* the cap.
    bool checkAddMoneyLimit(int amount) const;
    void addDiamond(int amount, bool sync) override;
    void addFriendCoin(int amount);
    /// The world's start minus now, in milliseconds: negative while the world runs.
    std::int64_t getWorldStartTs() const;

    std::map<int, BillboardExchange> billboardExchanges;

    void addBillboardExchange(BillboardExchange offer) override;
    std::vector<BillboardExchange> getBillboardExchangeList() const;
    bool exchangeBillboardItem(int offerId);
    void inviteEat();
    void subInviteEatMoney() override;

    // Who and what is in the world (MainGameRegistry.cpp)

    Npc* addNewNpc(int npcId) override;
    Npc* getNpcById(int npcId) const override;
    std::vector<Npc*> getNpcList() const override;
    std::vector<Npc*> getInviteNpcList() const { return getNpcList(); }
    Npc* addNewOtherPlayer(int playerId) override;
    Npc* getOtherPlayer(int playerId) const override;
    void removeOtherPlayer(int playerId) override;
    Vec2 avatarPosition() const override;
    Box* getBox(int boxId) const override;
    int getNewAnimalId() const override;
    int getNewWildAnimalId() const override;
    int getNewBoxId() const override;
    Ref<Animal> copyAnimal(const Animal* source) override;
    Ref<PetObj> copyPet(const PetObj* source) override;

    void initBuildingManData(std::string_view text);
    void initMoveCollisionData(std::string_view text);

    // What the mines' rock results show (MainGameMines.cpp)

    void playerHitColor() override;
    void showMineNotice(const std::string& text) override;

    // What is drawn over the map (MainGameLayers.cpp)

    ColorLayer* getLayerColor() const override { return colorLayer_; }
    Node& gameNode() override { return *this; }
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
    /// At the game's end: stops what lives on in the process after it.
    void leaveForGood();
    /// Empties the lists that the account's replies fill, before another account or another game may come.
    void forgetAccount();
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
    /// A connection that failed is not offered again before this time of the engine's clock; set by each connect.
    std::int64_t quietUntilMillis_ = 0;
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

    Ref<ColorLayer> colorLayer_;
    Ref<ColorLayer> darkLayer_;
    Ref<Node> weatherContainer_;
    Ref<MeshNode> filterSprite_;
    Weak<Node> playerLight_;
    Weak<Node> chargeBar_;
    Weak<Node> minimapOverlay_;
};

}  // namespace kyv
