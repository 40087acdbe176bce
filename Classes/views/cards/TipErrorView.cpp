/*
 * Shows a message that a touch on its panel closes, through the view manager while that has a
 * pop-up of this name showing, else by leaving the parent.
 */
#include "views/cards/TipErrorView.h"

#include "foundation/ui/UIViewMgr.h"

namespace kyv {

Ref<TipErrorView> TipErrorView::create(const std::string& message) {
    Ref<TipErrorView> view = createView<TipErrorView>("game/squad/tipErrorView.csb");
    view->setText("text_tip", message);
    return view;
}

void TipErrorView::initUI() { adaptiveMaskLayer("panel_box"); }

void TipErrorView::bindEvents() {
    onRelease("panel_box", [this] {
        // The registered pop-up goes first, whichever was touched.
        if (UIViewMgr* views = UIViewMgr::getInstance(); views->isViewShow(UINAME::TipError)) {
            return views->hideView(UINAME::TipError);
        }
        // Reached when the manager shows no such pop-up, so the view takes itself out.
        removeFromParent();
    });
}

}  // namespace kyv
