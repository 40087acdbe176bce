#include "views/social/TeamNoticeView.h"

namespace kyv {

void TeamNoticeView::getTeleportation() { NOT_BUILT("social"); }

void TeamNoticeView::setOkButtonCallBack(std::function<void()>) { NOT_BUILT("social"); }

void TeamNoticeView::setNoButtonCallBack(std::function<void()>) { NOT_BUILT("social"); }

}  // namespace kyv
