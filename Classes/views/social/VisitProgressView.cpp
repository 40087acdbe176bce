#include "views/social/VisitProgressView.h"

namespace kyv {

void VisitProgressView::initData() { NOT_BUILT("social"); }

}  // namespace kyv
