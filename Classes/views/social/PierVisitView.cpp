#include "views/social/PierVisitView.h"

namespace kyv {

void PierVisitView::getFriend() { NOT_BUILT("social"); }

void PierVisitView::getBuildId(int, Building*) { NOT_BUILT("social"); }

void PierVisitView::initData() { NOT_BUILT("social"); }

}  // namespace kyv
