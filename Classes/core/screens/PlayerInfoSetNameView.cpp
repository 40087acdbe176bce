/*
 * Takes a new name of limited length and sends it to the server. The form closes without waiting
 * for the answer; `PlayerInfoView` asks for the user data again once `CHANGE_USERNAME_OK` is
 * raised.
 */
#include "core/screens/PlayerInfoSetNameView.h"

#include "engine/ui/TextField.h"
#include "foundation/ui/MsgMgr.h"
#include "net/WSManager.h"

namespace kyv {

Ref<PlayerInfoSetNameView> PlayerInfoSetNameView::create() {
    return createView<PlayerInfoSetNameView>("game/info/PlayerInfoSetNameView.csb");
}

void PlayerInfoSetNameView::initUI() {
    adaptiveMaskLayer("panel_bg");
    widget<ui::TextField>("TextField_nzname").setMaxLength(4);
}

void PlayerInfoSetNameView::bindEvents() {
    onRelease("panel_bg", [this] { close(); });
    onTap("closeBtn", [this] { close(); });
    onTap("Image_ok", [this] {
        const std::string name = widget<ui::TextField>("TextField_nzname").string();
        if (name.empty()) {
            // Returns before the close, so the form stays open for another try.
            return showToast("名字不能为空！");
        }
        WSManager::instance->changeUserName(name);
        close();
    });
}

}  // namespace kyv
