#include "views/townsfolk/NpcApproveView.h"

#include "foundation/ui/UIViewMgr.h"

namespace kyv {
namespace {

constexpr float kCurrentScale = 1.3f;

}  // namespace

Ref<NpcApproveView> NpcApproveView::create() {
    return createView<NpcApproveView>("game/scene/NpcApprove.csb", {"plist/NpcApprove.plist"});
}

// The backdrop covers a window wider than the design, as every backdrop does.
void NpcApproveView::initUI() { adaptiveMaskLayer("bglayout"); }

void NpcApproveView::bindEvents() {
    onRelease("bglayout", [] { UIViewMgr::getInstance()->hideView(UINAME::NpcApprove); });
}

void NpcApproveView::initData(int level) {
    const int icon = level >= 0 && level < kLevels ? level + 1 : kLevels;
    widget(std::to_string(icon)).setScale(kCurrentScale);
}

}  // namespace kyv
