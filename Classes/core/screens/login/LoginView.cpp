/*
 * Lets the player pick one of three server entries and go on to the phone login. One number ties
 * together a panel, its label and the matching ServerEntry. On opening, the entry whose socket
 * equals the stored setting turns red; after that, choose moves the colour and puts the picked
 * entry to use.
 */
#include "core/screens/login/LoginView.h"

#include "core/ServerEntry.h"
#include "engine/io/Settings.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/UIViewMgr.h"
#include "net/Endpoints.h"

namespace kyv {
namespace {

constexpr int kEntryNumbers[] = {1, 2, 3};
constexpr Color kChosen{255, 0, 0};

std::string labelOf(int number) { return fmt::format("Text_server{}", number); }

}  // namespace

Ref<LoginView> LoginView::create() {
    return createView<LoginView>("game/login/LoginView.csb", {"plist/login.plist", "plist/common.plist"});
}

void LoginView::initUI() {
    for (const int number : kEntryNumbers) {
        // When no entry matches the stored socket, the labels keep the layout's colours.
        if (ServerEntry::numbered(number).socket == settings::getString(setting::kServer)) {
            widget<ui::Text>(labelOf(number)).setTextColor(kChosen);
        }
    }
}

void LoginView::bindEvents() {
    for (const int number : kEntryNumbers) {
        onTap(fmt::format("Panel_server{}", number), [this, number] { choose(number); });
    }
    onTap("Image_shouji", [this] {
        close();
        UIViewMgr::getInstance()->showView(UINAME::LoginPhone);
    });
    onTap("Image_goto", [] { showToast("暂时不支持账号登录,请使用手机号登录！"); });
    onTap("Image_zjice", [] {});
}

void LoginView::choose(int number) {
    // Goes through the other labels too, so the earlier choice loses its red: after going from 1
    // to 3, label 1 is white.
    for (const int other : kEntryNumbers) {
        widget<ui::Text>(labelOf(other)).setTextColor(other == number ? kChosen : kWhite);
    }
    ServerEntry::numbered(number).use();
}

}  // namespace kyv
