#include "views/guides/NoviceGuideMgr.h"

namespace kyv {

NoviceGuideMgr* NoviceGuideMgr::getInstance() {
    static const Ref<NoviceGuideMgr> manager = make<NoviceGuideMgr>();
    return manager.get();
}

bool NoviceGuideMgr::init() {
    NOT_BUILT("guides");
    return true;
}

void NoviceGuideMgr::update(float) { NOT_BUILT("guides"); }

void NoviceGuideMgr::setStageId(int, int) { NOT_BUILT("guides"); }

void NoviceGuideMgr::goNextStage() { NOT_BUILT("guides"); }

void NoviceGuideMgr::goContinueGuide() { NOT_BUILT("guides"); }

void NoviceGuideMgr::dealWithUseWrokTable() { NOT_BUILT("guides"); }

void NoviceGuideMgr::guideChengJiu() { NOT_BUILT("guides"); }

void NoviceGuideMgr::showGuide(Node*, int, Vec2, int, bool, const std::string&, Size) { NOT_BUILT("guides"); }

void NoviceGuideMgr::removeGuide() { NOT_BUILT("guides"); }

bool NoviceGuideMgr::isCurGuideOver() {
    NOT_BUILT("guides");
    return true;
}

bool NoviceGuideMgr::isGuideIdHasOk(int, int) {
    NOT_BUILT("guides");
    return false;
}

void NoviceGuideMgr::saveGuideIdLocation(int, int, int) { NOT_BUILT("guides"); }

void NoviceGuideMgr::fishingGuide(int) { NOT_BUILT("guides"); }

void NoviceGuideMgr::clearGuideState() { NOT_BUILT("guides"); }

void NoviceGuideMgr::clearAllSavedInfo() { NOT_BUILT("guides"); }

}  // namespace kyv
