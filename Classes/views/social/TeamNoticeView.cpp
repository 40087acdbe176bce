#include "views/social/TeamNoticeView.h"

namespace kyv {

void TeamNoticeView::getTeleportation() { NOT_BUILT("social"); }

// The notice keeps its callbacks, once it is built.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
void TeamNoticeView::setOkButtonCallBack(std::function<void()>) { NOT_BUILT("social"); }

// NOLINTNEXTLINE(performance-unnecessary-value-param)
void TeamNoticeView::setNoButtonCallBack(std::function<void()>) { NOT_BUILT("social"); }

}  // namespace kyv
