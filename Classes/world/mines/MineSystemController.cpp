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

void MineSystemController::enterMine() { NOT_BUILT("mines"); }

void MineSystemController::enterMineByLayer(int) { NOT_BUILT("mines"); }

void MineSystemController::getReward(int) { NOT_BUILT("mines"); }

bool MineSystemController::checkIsCanGoNext(int) const {
    NOT_BUILT("mines");
    return false;
}

void MineSystemController::exitMineMap() { NOT_BUILT("mines"); }

void MineSystemController::goNextLayerHandler(int) { NOT_BUILT("mines"); }

void MineSystemController::unLockLayer(int, int) { NOT_BUILT("mines"); }

void MineSystemController::getMineData() { NOT_BUILT("mines"); }

void MineSystemController::callBackEnterMine(const std::string&) { NOT_BUILT("mines"); }

void MineSystemController::callBackEnterNextLayer(const std::string&) { NOT_BUILT("mines"); }

void MineSystemController::callBackCreateMineMap(const std::string&) { NOT_BUILT("mines"); }

void MineSystemController::callBackUnLock(const std::string&) { NOT_BUILT("mines"); }

void MineSystemController::callBackMineData(const std::string&) { NOT_BUILT("mines"); }

void MineSystemController::callBackGetReward(const std::string&) { NOT_BUILT("mines"); }

}  // namespace kyv
