#include "views/guides/GuideSystemController.h"

#include <optional>

#include "systems/game/GuideHooks.h"

namespace kyv {

namespace {
std::optional<GuideSystemController> controller;

[[maybe_unused]] const bool hooked = [] {
    GuideHooks::checker = [](int guideId, bool force) {
        GuideSystemController::getInstance()->guideChecker(guideId, force);
    };
    GuideHooks::buildingNoter = [](int buildingId) {
        if (GuideSystemController* guides = GuideSystemController::getInstance(true)) {
            guides->lastBuildingId = buildingId;
        }
    };
    return true;
}();
}  // namespace

GuideSystemController* GuideSystemController::getInstance(bool onlyExisting) {
    if (!controller && !onlyExisting) {
        controller.emplace();
    }
    return controller ? &*controller : nullptr;
}

void GuideSystemController::clear() { controller.reset(); }

void GuideSystemController::guideChecker(int, bool) { NOT_BUILT("guides"); }

void GuideSystemController::initGuidingList() { NOT_BUILT("guides"); }

void GuideSystemController::callBackGuidingList(const std::string&) { NOT_BUILT("guides"); }

}  // namespace kyv
