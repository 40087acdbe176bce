/*
 * Shows the registration page, which closes when its background is released.
 */
#include "core/screens/login/LoginRegisterView.h"

namespace kyv {

Ref<LoginRegisterView> LoginRegisterView::create() {
    return createView<LoginRegisterView>("game/login/LoginRegisterView.csb", {"plist/login.plist"});
}

void LoginRegisterView::bindEvents() {
    onRelease("panel_bg", [this] { close(); });
}

}  // namespace kyv
