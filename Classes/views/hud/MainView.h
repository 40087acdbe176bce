#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "actors/player/Player.h"
#include "foundation/RunOnce.h"
#include "foundation/ui/BaseView.h"
#include "systems/game/HudHooks.h"
#include "views/hud/TerrainSelectData.h"

namespace engine::ui {
class ScrollView;
}

namespace kyv {

class Building;
class CharacterCard;
class CustomTaskNode;
class LoadingSwitchView;
struct Mission;

/// The HUD: the buttons, bars and strips over the map while the game runs. Main thread.
class MainView : public BaseView, public HudHooks {
public:
    using Hook = std::function<void()>;

    /// A cell of the quick bag. Null, with index -1, when the item is not there.
    struct QuickCell {
        Node* cell = nullptr;
        int index = -1;
    };
    /// An item of the quick bag, with the cell that it has when its tab is on show.
    struct QuickItem {
        Node* cell = nullptr;
        int itemId = 0;
        int index = -1;
    };

    static Ref<MainView> create();
    ~MainView() override;

    BaseView& view() override { return *this; }

    void showTaskAndBag();
    void showTakeBtn(bool show, Player::ObjectCollisionType kind, int npcId);
    void setVisiableMonthCardDailyBtn(bool on);

    // The frame (MainViewFrame.cpp)

    /// Runs twice a frame, from the scheduler and from the controller, and its timings count on that.
    void update(float dt) override;
    void updateTownData();

    // Mini-map (MainViewMiniMap.cpp)

    void updateMiniMap(int mapId, Building* building);
    /// Centres on `building`, or on the avatar without one.
    void updateMiniMapPos(int mapId, Building* building, Vec2 offset) override;
    void updateTrackNpcPos(int mapId);

    // Map switches, captions and mines (MainViewOverlays.cpp)

    void showSwitchMapBg(bool moveAvatar);
    void loadingSwitchTimer(float dt, bool stop) override;
    void showLitTorch(int itemId) override;
    void deleteSwitchMapBg();
    void showStageText(int stageId) override;
    void showStageText(const std::string& text) override;
    void createExitLabel() override;
    void clearExitLabel();
    void isShowMineUI(bool show, int mapId) override;
    static void snakeNode(Node* node);

    // Quick bag (MainViewQuickBag.cpp). A tab's name is its caption; any other name means the tools.

    void setItemTypeBagScroll(int tab);
    /// Shows the items of every tab at once.
    void updateBagScroll();
    /// Offers the best tool of that type for a moment, unless one is held.
    void updateAutoToolsChecker(ItemType type) override;
    void showPetInfo(int petHouseId, int mapId) override;
    QuickCell scrolltoQuickBagByItemType(const std::string& tabName, int itemId, bool onlyFind, bool scroll);
    /// The first item of that type on show.
    QuickCell scrolltoQuickBagByItemType(ItemType type);
    /// The cell that the item has when its tab is on show.
    QuickCell getBagQuickItemByItemId(const std::string& tabName, int itemId);
    /// Of the named tab's items of that type, the one with the highest id; of equals, the first.
    QuickItem getBagQuickItemMaxByItemType(const std::string& tabName, ItemType type) const;
    void guideUnequipItem();
    void guideSelectedItemHandle(int itemId);
    void selectSeedNodeHandle(bool show, int itemId);

    // Gains (MainViewGains.cpp)

    void createNewItemNode();
    void creatObtainList();

    // Squad and joystick (MainViewSquad.cpp)

    void updateActiveSquadBtns();

    // Fishing bar (MainViewFishing.cpp)

    void setFinishUIActive(bool on, bool landed) override;

    // The older finishing indicator, which nothing in the game opens any more.
    void setCircleActive(bool on);
    /// Keeps `done` of `total` as a percent, which nothing reads.
    void setFinishSilder(int done, int total);
    std::optional<float> finishSlider() const { return finishSlider_; }
    void setFinishScale(float scale);
    /// "一般" and "完美" have pictures of their own; any other result shows the first.
    void showFishResult(const std::string& result);

    // Task panel and guide icons (MainViewTasks.cpp)

    /// Null when none is tracked.
    Mission* trackedMission() const;
    void setTraceTask(Mission* mission);
    void startMissionUI(Mission* mission) override;
    void completeMissionUI(Mission* mission);
    /// Ticks objective line 1, 2 or 3.
    void updateTaskNode(int line);
    /// The line that names whom to see, which guides point at. Null without one.
    ui::Text* taskNpcText() const { return taskNpcText_; }
    /// Offers a page of the picture book, once in an account's life.
    void addGuideIcon(int id) override;
    /// Brings back the icons that were offered and never opened.
    void initGuideIconData();

    // Red points (MainViewRedPoints.cpp)

    /// `flag` has no effect.
    void setTownRedPointInfo(TownSubBtn button, bool on, bool flag = false) override;
    void redPoint_town(bool on);
    void redPoint_getBuild(bool on);
    void redPoint_vudize(bool on);
    void redPoint_yingZao(bool on) override;
    void redPoint_mission();
    void initLicheng_redPoint();
    void initTalk_redPoint();

    // What the avatar reads and resets, beside what the hooks hold

    bool toolButtonPressed = false;
    Vec2 moveVector;  ///< The joystick's push, y downwards: zero, or 0.6 to 1 long.
    int debugNumber1 = 0;
    int debugNumber2 = 0;

    // Tutorials fill these. Each runs once, with its control's action, and is emptied.

    Hook cardPoolHook;
    Hook takeHook;
    Hook miniMapHook;
    Hook gatherHook;
    Hook taskTapHook;
    Hook taskButtonHook;
    Hook cardsHook;
    Hook buildHook;
    Hook terrainHook;
    Hook bagHook;
    Hook workProgressHook;
    Hook joystickHook;
    std::function<void(bool)> selectFlagHook;
    std::vector<Hook> townCallbacks;
    /// A change of tab calls them with item id 0.
    std::vector<std::function<void(int itemId, int tab)>> selectListeners;

protected:
    void initUI() override;
    void bindEvents() override;

private:
    void placeWidgets();
    void onTouch(ui::Widget& target, std::function<void(const Touch&)> handler);

    // Buttons (MainViewButtons.cpp)
    static bool hasUnlockedMailbox();
    /// Says so, if the avatar is.
    static bool refuseWhileFishing();
    void bindScreenButtons();
    void bindActionButtons();
    void bindDeveloperControls();
    void onGatherTouch(TouchPhase phase);
    void onToolTouch(TouchPhase phase);
    void useToolButton();
    void take();
    void toggleTorch();

    // The frame
    void updatePigeonsSpriteFrame(float dt);
    void updateCharge(float dt);

    // Mini-map
    void handleTracingTaskImg();

    // Quick bag
    void initScroll();
    void showTabOfHeldItem();
    std::vector<Item*> itemsOnShow() const;
    void fillCells();
    void highlightCell(int index);
    void showHeldItem();
    void onCellTouch(int index, TouchPhase phase);
    bool pressCell(int index);
    void equipFromTab(const Item& item);
    void notifySelectListeners(int itemId, int tab);
    void updateBagTips(float dt);
    void updateAutoTools(ItemType type);
    void fadeAutoTools(float dt);
    void equipAutoTool(ItemType type);
    void chooseSeedPattern(int slot);
    void chooseTerrain(TerrainSelectData choice);
    QuickCell cellAt(std::ptrdiff_t index) const;

    // Gains
    void openNewItemInAlbum();

    // Squad and joystick
    static CharacterCard* squadCard(int slot);
    void updateSquadBars();
    void switchToCard(int slot);
    void initYaoGan();
    static void showVisitProgress();

    // Fishing bar (MainViewFishing.cpp)
    void reelIn();
    void drainFishBar();
    void placeFishArrow(float percent);

    // Task panel and guide icons
    void initTaskPanel();
    void track(const Mission* mission);
    void createTaskNode();
    void addTaskNpcLine(const Mission& mission, float depth);
    void updateNewMissionBanner(float dt);
    void showNewMissionBanner(const Mission& mission);
    void endNewMissionBanner();
    void showGuideIcon(int id);
    void openGuide(int id);
    void updateGuideIcon();
    /// The right edge of the top row's buttons left of the guide strip, with what hangs from them and shows.
    float topLeftReach();

    std::int64_t lastGatherRelease_ = 0;
    std::int64_t lastToolRelease_ = 0;
    float chargeTime_ = 0;
    Player::ObjectCollisionType takeMode_ = Player::ObjectCollisionType::NpcGift;
    int takeNpcId_ = -1;
    float pigeonTime_ = 0;
    /// Where the top row's buttons on the left ended when the guide strip was last laid out.
    float guideStripReach_ = 0;
    bool fishBarIdle_ = true;
    /// The biting fish's "attenuationDt", which the drain does not follow.
    int fishDrain_ = 0;
    float fishBarWidth_ = 0;
    /// As the scene draws it, for a fish without a width of its own.
    std::optional<float> sceneFishBarWidth_;
    std::optional<float> finishSlider_;

    Weak<ui::ScrollView> miniMapScroll_;
    Weak<Node> avatarDot_;
    Weak<Node> tracePin_;
    Weak<Node> traceArrow_;
    std::optional<int> miniMapShownId_;
    int traceTargetId_ = 0;

    bool mapSwitchRunning_ = false;
    bool mapSwitchMovesAvatar_ = false;
    float mapSwitchTime_ = 0;
    Weak<LoadingSwitchView> mapSwitchView_;
    Weak<ui::Text> mineFloorLabel_;

    std::vector<Ref<ui::Layout>> bagCells_;
    int currentTab_ = 0;
    bool showsAllItems_ = false;
    int selectedCell_ = -1;
    std::optional<TerrainSelectData> terrainSelection_;
    bool bagTipsPending_ = false;
    float bagTipsTime_ = 0;
    Ref<ui::Image> autoToolButton_;
    float autoToolTime_ = 0;

    int trackedMissionId_ = 0;
    std::vector<Weak<CustomTaskNode>> objectiveLines_;
    Weak<ui::Text> taskNpcText_;
    std::deque<int> newMissionQueue_;
    float newMissionDelay_ = 0;
};

}  // namespace kyv
