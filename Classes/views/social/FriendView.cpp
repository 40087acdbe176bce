#include "views/social/FriendView.h"

namespace kyv {

void FriendView::setShouquRedPoint(bool) { NOT_BUILT("social"); }

}  // namespace kyv
