#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Common.h"

namespace kyv {

/// The way through the mines: layers, gears, doors and stones to push, and every request and reply of the mines.
/// Main thread.
///
/// Its sources follow its concerns: `MineSystemController.cpp` the layers, entering, leaving, progress and rewards;
/// `MineBlocks.cpp` the rock results and the chests; `MinePuzzles.cpp` the stones, gears, doors and layer 30.
class MineSystemController {
public:
    /// A push goal of layer 30: the stone, its goal cell, and the barrier that falls when it gets there.
    struct TaskData_30 {
        int stoneId = 0;
        int goalCol = 0;
        int goalRow = 0;
        int barrierId = 0;
        int barrierCol = 0;
        int barrierRow = 0;
    };

    /// What the layers ask of the avatar and of the screens above them. The game controller fills it as it starts;
    /// an empty one does nothing. It outlives `clear`.
    struct LayerHooks {
        /// The avatar stands, as after any arrival.
        std::function<void()> stopAvatar;
        /// The mine notice (view 99) with its title, a left-aligned text and one button.
        std::function<void(const std::string& title, const std::string& text, const std::string& button)> showNotice;
    };
    static inline LayerHooks layerHooks;

    static MineSystemController* getInstance();
    static void clear();

    MineSystemController();
    virtual ~MineSystemController() = default;

    // Layers, entering and leaving.

    /// 0 for a map outside the mines.
    int layerOf(int mapId) const;
    /// The ticket view's confirmation.
    void enterMine();
    void exitMineMap();
    void enterMineByLayer(int layer);
    void goNextLayerHandler(int mapId);
    /// `mapId` is not used.
    void unLockLayer(int mapId, int layer);
    void getMineData();
    void getReward(int layer);

    // Rock results and chests.

    /// Applies the rock result that waits for that cell, if any; the cell's rock calls it when its break ends.
    void updateMine(int mapId, int col, int row);
    void openMineChesh(int mapId, int col, int row);
    /// The closed passage of layer 10.
    void strickChest();

    // Stones, gears, doors and layer 30.

    void getGearInfo(int mapId);
    void getDoorInfo(int mapId);
    void getLayerConfig(int mapId);
    bool checkIsCanTurnOn(int mapId, int gearId);
    void turnOnGear(int gearId);
    bool checkPushable(int mapId, int col, int row, int itemId);
    /// `direction` is 0 up, 1 down, 2 left, 3 right: not the avatar's order.
    void pushStone(int direction, int col, int row);
    bool checkIsCompletePushTask(int missionId, int mapId);
    /// `keySlot` counts from 0; the request carries it counted from 1.
    void useKeyUnLockDoor(int doorId, int keySlot);

    // Replies.

    void callBackEnterMine(const std::string& payload);
    void callBackEnterNextLayer(const std::string& payload);
    void callBackExitMine(const std::string&) {}
    void callBackCreateMineMap(const std::string& payload);
    void callBackUnLock(const std::string& payload);
    void callBackMineData(const std::string& payload);
    void callBackGetReward(const std::string& payload);
    void callBackUpdateMine(const std::string& payload);
    void callBackPushStone(const std::string& payload);
    void callBackGetPushMineBlock_10(const std::string&) {}
    void callBackGetMineConfig(const std::string& payload);
    void callBackGetGearInfo(const std::string& payload);
    void callBackGetDoorInfo(const std::string& payload);
    void callBackOpenDoor(const std::string& payload);
    void callBackopenChesh(const std::string& payload);

    // Not used by the game.

    void setMineSystemInfo() {}
    void sendEvent() {}
    void enterMineByMapId(int) {}
    bool checkIsCanGoNext(int missionId) const;

    bool goingDown = false;      ///< A move to the next layer awaits its reply.
    bool updatingBlock = false;  ///< `updateMine` is applying a rock result.
    bool pushPending = false;
    int entranceBuildingId = 0;
    int entranceMapId = 0;
    int entrancePortalId = 0;
    int archiveLevel = 0;  ///< The deepest layer reached.
    std::vector<int> rewardIds;
    /// Rock results not yet applied, by map and then cell (column, row); a newer result for a cell replaces the older.
    /// A map's go when its mine grid is replaced.
    std::map<int, std::map<std::pair<int, int>, std::string>> pendingBlockUpdates;
    std::map<int, int> mapLayerMap;
    std::map<int, int> layerMapMap;
    // By map id, then by building id.
    std::map<int, std::map<int, bool>> gearStates;
    std::map<int, std::map<int, bool>> doorStates;
    /// By stone item id.
    std::map<int, TaskData_30> layer30Tasks;
};

}  // namespace kyv
