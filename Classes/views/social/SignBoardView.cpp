#include "views/social/SignBoardView.h"

namespace kyv {

void SignBoardView::getSign(Sign*) { NOT_BUILT("social"); }

}  // namespace kyv
