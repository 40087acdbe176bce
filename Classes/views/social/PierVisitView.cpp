#include "views/social/PierVisitView.h"

namespace kyv {

void PierVisitView::getFriend() { NOT_BUILT("social"); }

void PierVisitView::getBuildId(int, Building*) { NOT_BUILT("social"); }

void PierVisitView::initData() { NOT_BUILT("social"); }

void PierVisitView::getCurrentcard(CharacterCard*) { NOT_BUILT("social"); }

int PierVisitView::targetMode() const {
    NOT_BUILT("social");
    return -1;
}

void PierVisitView::setStartRandVisit() { NOT_BUILT("social"); }

void PierVisitView::selectFriend() { NOT_BUILT("social"); }

}  // namespace kyv
