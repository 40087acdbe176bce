/*
 * Shows a reminder over a mask layer and closes it when its OK picture is tapped.
 */
#include "core/screens/login/AuthenticationBuyPop.h"

namespace kyv {

Ref<AuthenticationBuyPop> AuthenticationBuyPop::create() {
    return createView<AuthenticationBuyPop>("game/authentication/AuthenticationBuyPop.csb");
}

void AuthenticationBuyPop::initUI() { adaptiveMaskLayer("layout_bg"); }

void AuthenticationBuyPop::bindEvents() {
    onTap("Image_ok", [this] { close(); });
}

}  // namespace kyv
