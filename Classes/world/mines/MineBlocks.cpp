#include "world/mines/MineSystemController.h"

namespace kyv {

void MineSystemController::updateMine() { NOT_BUILT("mines"); }

void MineSystemController::openMineChesh(int, int, int) { NOT_BUILT("mines"); }

void MineSystemController::strickChest() { NOT_BUILT("mines"); }

void MineSystemController::callBackUpdateMine(const std::string&) { NOT_BUILT("mines"); }

void MineSystemController::callBackopenChesh(const std::string&) { NOT_BUILT("mines"); }

}  // namespace kyv
