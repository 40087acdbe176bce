#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "actors/player/Player.h"
#include "foundation/ui/BaseView.h"
#include "views/hud/TownSubBtn.h"

namespace kyv {

class Building;
struct Mission;

/// The HUD: the buttons, bars and strips over the map while the game runs. Main thread.
class MainView : public BaseView {
public:
    using Hook = std::function<void()>;

    /// A cell of the quick bag. Null, with index -1, when the item is not there.
    struct QuickCell {
        Node* cell = nullptr;
        int index = -1;
    };

    static Ref<MainView> create();

    /// Runs twice a frame, from the scheduler and from the controller, and its timings count on that.
    void update(float dt) override;
    void updateTownData();
    void showTaskAndBag();
    void showTakeBtn(bool show, Player::ObjectCollisionType kind, int npcId);
    void setVisiableMonthCardDailyBtn(bool on);
    void snakeNode(Node* node);

    // Mini-map

    void updateMiniMap(int mapId, Building* building);
    /// Centres on `building`, or on the avatar without one.
    void updateMiniMapPos(int mapId, Building* building, Vec2 offset);
    void updateTrackNpcPos(int mapId);

    // Map switches, captions and mines

    void showSwitchMapBg(bool moveAvatar);
    void loadingSwitchTimer(float dt, bool stop);
    void deleteSwitchMapBg();
    void showStageText(int stageId);
    void showStageText(const std::string& text);
    void createExitLabel();
    void clearExitLabel();
    void isShowMineUI(bool show, int mapId);

    // Quick bag

    void setItemTypeBagScroll(int tab);
    void updateBagScroll();
    void updateAutoToolsChecker(ItemType type);
    QuickCell scrolltoQuickBagByItemType(const std::string& tabName, int itemId, bool onlyFind, bool scroll);
    QuickCell getBagQuickItemByItemId(const std::string& tabName, int itemId);
    void guideUnequipItem();
    void guideSelectedItemHandle(int itemId);
    void selectSeedNodeHandle(bool show, int itemId);
    void createNewItemNode();
    void creatObtainList();

    // Squad and fishing bar

    void updateActiveSquadBtns();
    void setFinishUIActive(bool on, bool landed);

    // Task panel and guide icons

    void setTraceTask(Mission* mission);
    void startMissionUI(Mission* mission);
    void completeMissionUI(Mission* mission);
    /// Ticks objective line 1, 2 or 3.
    void updateTaskNode(int line);
    void addGuideIcon(int id);
    void initGuideIconData();

    // Red points

    /// `flag` has no effect.
    void setTownRedPointInfo(TownSubBtn button, bool on, bool flag = false);
    void redPoint_town(bool on);
    void redPoint_getBuild(bool on);
    void redPoint_vudize(bool on);
    void redPoint_yingZao(bool on);
    void redPoint_mission();
    void initLicheng_redPoint();
    void initTalk_redPoint();

    std::map<TownSubBtn, bool> townRedPoints;

    // What the avatar, the backpack and the placement indicator read and reset

    bool toolButtonPressed = false;
    bool toolButtonHeld = false;
    bool toolButtonReleased = false;
    bool gatherButtonPressed = false;
    int hoeCharge = 1;    ///< Cells that the next use works: 1, 3, 6 or 9.
    int waterCharge = 1;  ///< Likewise.
    int seedPattern = 1;  ///< 1, 3 or 9.
    int debugNumber1 = 0;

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
    std::vector<std::function<void(int itemId, int tab)>> selectListeners;
};

}  // namespace kyv
