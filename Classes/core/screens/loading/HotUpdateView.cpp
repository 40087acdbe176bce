/*
 * Builds the update prompt's title and button caption in initUI, while setContent adds the message
 * afterwards.
 */
#include "core/screens/loading/HotUpdateView.h"

#include "foundation/labels/PLabel.h"
#include "foundation/ui/Placing.h"

namespace kyv {

Ref<HotUpdateView> HotUpdateView::create() { return createView<HotUpdateView>("game/commonPop/hotUpdate.csb"); }

void HotUpdateView::initUI() {
    addLabel(widget("bg"), "更新提示", 40, {367, 328});
    addLabel(widget("oneBtn"), "确定", 26).setNormalizedPosition(kCenter);
}

void HotUpdateView::bindEvents() { bindButton("oneBtn", one_); }

// The anchor is the middle of the top edge, so text that wraps at 540 grows downward from y 275.
void HotUpdateView::setContent(const std::string& text) {
    addLabel(widget("bg"), text, 30, {366, 275}, {0.5f, 1}).setMaxLineWidth(540);
}

}  // namespace kyv
