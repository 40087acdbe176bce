#include "world/mines/MineSystemController.h"

namespace kyv {

bool MineSystemController::checkIsCompletePushTask(int, int) {
    NOT_BUILT("mines");
    return false;
}

void MineSystemController::useKeyUnLockDoor(int, int) { NOT_BUILT("mines"); }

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

void MineSystemController::callBackPushStone(const std::string&) { NOT_BUILT("mines"); }

void MineSystemController::callBackGetMineConfig(const std::string&) { NOT_BUILT("mines"); }

void MineSystemController::callBackGetGearInfo(const std::string&) { NOT_BUILT("mines"); }

void MineSystemController::callBackGetDoorInfo(const std::string&) { NOT_BUILT("mines"); }

void MineSystemController::callBackOpenDoor(const std::string&) { NOT_BUILT("mines"); }

}  // namespace kyv
