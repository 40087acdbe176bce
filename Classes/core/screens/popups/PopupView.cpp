#include "core/screens/popups/PopupView.h"

#include "foundation/ui/UIViewMgr.h"

namespace kyv {

// The callback is a copy, since it may hand this pop-up new ones while it runs.
void PopupView::answer(Callback callback) {  // NOLINT(performance-unnecessary-value-param)
    if (callback) {
        callback();
    }
    UIViewMgr::getInstance()->hideView(id_);
}

void PopupView::bindButton(std::string_view name, const Callback& callback) {
    onTap(name, [this, &callback] { answer(callback); });
}

}  // namespace kyv
