#include "world/mines/LightSystemController.h"

namespace kyv {

LightSystemController* LightSystemController::getInstance() {
    static LightSystemController instance;
    return &instance;
}

void LightSystemController::clear() { *getInstance() = {}; }

void LightSystemController::update(float) { NOT_BUILT("mines"); }

void LightSystemController::createDrakLayer() { NOT_BUILT("mines"); }

void LightSystemController::updateDrakLayer() { NOT_BUILT("mines"); }

void LightSystemController::releaseShader() { NOT_BUILT("mines"); }

void LightSystemController::usePlayerFire(int) { NOT_BUILT("mines"); }

void LightSystemController::closePlayerFire() { NOT_BUILT("mines"); }

void LightSystemController::getLightStateList(int) { NOT_BUILT("mines"); }

void LightSystemController::callBackLightOn(const std::string&) { NOT_BUILT("mines"); }

void LightSystemController::callBackLightStateList(const std::string&) { NOT_BUILT("mines"); }

}  // namespace kyv
