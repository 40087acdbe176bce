/*
 * Shows a hint and passes a release on its background panel to the popup's confirmation callback.
 */
#include "core/screens/GuideView.h"

namespace kyv {

Ref<GuideView> GuideView::create() { return createView<GuideView>("game/scene/GuideView.csb", {"plist/common.plist"}); }

void GuideView::initUI() { adaptiveMaskLayer("panel_bg"); }

void GuideView::bindEvents() {
    onRelease("panel_bg", [this] { answer(ok_); });
}

}  // namespace kyv
