#include "views/guides/GuideSystemController.h"

#include <optional>

namespace kyv {

namespace {
std::optional<GuideSystemController> controller;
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
