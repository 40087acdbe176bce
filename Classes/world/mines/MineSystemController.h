#pragma once

#include <map>
#include <string>
#include <vector>

#include "foundation/Common.h"

namespace kyv {

/// The way through the mines: layers, gears, doors and stones to push. Main thread.
class MineSystemController {
public:
    static MineSystemController* getInstance();
    static void clear();

    MineSystemController();

    /// 0 for a map outside the mines.
    int layerOf(int mapId) const;
    void exitMineMap();
    void goNextLayerHandler(int mapId);
    /// `mapId` is not used.
    void unLockLayer(int mapId, int layer);
    void getMineData();
    void getGearInfo(int mapId);
    void getDoorInfo(int mapId);
    void getLayerConfig(int mapId);
    bool checkIsCanTurnOn(int mapId, int gearId);
    void turnOnGear(int gearId);
    bool checkPushable(int mapId, int col, int row, int itemId);
    /// `direction` is 0 up, 1 down, 2 left, 3 right: not the avatar's order.
    void pushStone(int direction, int col, int row);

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

    bool pushPending = false;
    int entranceBuildingId = 0;
    int entranceMapId = 0;
    int entrancePortalId = 0;
    int archiveLevel = 0;  ///< The deepest layer reached.
    std::vector<int> rewardIds;
    std::map<int, int> mapLayerMap;
    std::map<int, int> layerMapMap;
    // By map id, then by building id.
    std::map<int, std::map<int, bool>> gearStates;
    std::map<int, std::map<int, bool>> doorStates;
};

}  // namespace kyv
