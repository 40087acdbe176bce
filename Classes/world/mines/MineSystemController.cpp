#include "world/mines/MineSystemController.h"

namespace kyv {

MineSystemController* MineSystemController::getInstance() {
    static MineSystemController instance;
    return &instance;
}

void MineSystemController::clear() { *getInstance() = {}; }

MineSystemController::MineSystemController() {
    const auto addLayers = [this](int firstMapId, int firstLayer, int lastLayer) {
        for (int layer = firstLayer; layer <= lastLayer; ++layer) {
            const int mapId = firstMapId + layer - firstLayer;
            mapLayerMap[mapId] = layer;
            layerMapMap[layer] = mapId;
        }
    };
    addLayers(132, 0, 11);
    addLayers(161, 12, 30);
    addLayers(182, 31, 31);
}

int MineSystemController::layerOf(int mapId) const {
    const auto found = mapLayerMap.find(mapId);
    return found == mapLayerMap.end() ? 0 : found->second;
}

void MineSystemController::exitMineMap() { NOT_BUILT("mines"); }

void MineSystemController::goNextLayerHandler(int) { NOT_BUILT("mines"); }

void MineSystemController::unLockLayer(int, int) { NOT_BUILT("mines"); }

void MineSystemController::getMineData() { NOT_BUILT("mines"); }

void MineSystemController::getGearInfo(int) { NOT_BUILT("mines"); }

void MineSystemController::getDoorInfo(int) { NOT_BUILT("mines"); }

void MineSystemController::getLayerConfig(int) { NOT_BUILT("mines"); }

bool MineSystemController::checkIsCanTurnOn(int, int) {
    NOT_BUILT("mines");
    return false;
}

void MineSystemController::turnOnGear(int) { NOT_BUILT("mines"); }

bool MineSystemController::checkPushable(int, int, int, int) {
    NOT_BUILT("mines");
    return false;
}

void MineSystemController::pushStone(int, int, int) { NOT_BUILT("mines"); }

void MineSystemController::callBackEnterMine(const std::string&) { NOT_BUILT("mines"); }

void MineSystemController::callBackEnterNextLayer(const std::string&) { NOT_BUILT("mines"); }

void MineSystemController::callBackCreateMineMap(const std::string&) { NOT_BUILT("mines"); }

void MineSystemController::callBackUnLock(const std::string&) { NOT_BUILT("mines"); }

void MineSystemController::callBackMineData(const std::string&) { NOT_BUILT("mines"); }

void MineSystemController::callBackGetReward(const std::string&) { NOT_BUILT("mines"); }

void MineSystemController::callBackUpdateMine(const std::string&) { NOT_BUILT("mines"); }

void MineSystemController::callBackPushStone(const std::string&) { NOT_BUILT("mines"); }

void MineSystemController::callBackGetMineConfig(const std::string&) { NOT_BUILT("mines"); }

void MineSystemController::callBackGetGearInfo(const std::string&) { NOT_BUILT("mines"); }

void MineSystemController::callBackGetDoorInfo(const std::string&) { NOT_BUILT("mines"); }

void MineSystemController::callBackOpenDoor(const std::string&) { NOT_BUILT("mines"); }

void MineSystemController::callBackopenChesh(const std::string&) { NOT_BUILT("mines"); }

}  // namespace kyv
