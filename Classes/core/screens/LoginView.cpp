/*
 * Lets the player pick one of three servers and leads on to the phone login. `initUI` marks the
 * server whose socket address is in the settings; `choose` moves the mark, sets the addresses for
 * this run and saves them, so that the next opening marks the same one.
 */
#include "core/screens/LoginView.h"

#include "engine/io/Settings.h"
#include "foundation/Tables.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/UIViewMgr.h"
#include "net/Endpoints.h"
#include "net/WSManager.h"

namespace kyv {
namespace {

// The numbers also form the names of the widgets and of the host settings, so a further one needs
// its own `Text_server` and `Panel_server` in the layout.
constexpr int kEntryNumbers[] = {1, 2, 3};
constexpr int kProductionEntry = 2;
constexpr Color kChosen{255, 0, 0};

struct Entry {
    std::string socket;
    std::string api;
};

/// The hosts are the settings "server_host1" to "server_host3".
Entry entry(int number) {
    const std::string host =
        settings::getString(fmt::format("server_host{}", number), number == 3 ? "127.0.0.1" : "localhost");
    if (number == kProductionEntry) {
        return {fmt::format("wss://{}:443/api/ws", host), fmt::format("https://{}:443/api/", host)};
    }
    return {fmt::format("ws://{}:8080/api/ws", host), fmt::format("http://{}:8080/api/", host)};
}

std::string labelOf(int number) { return fmt::format("Text_server{}", number); }

}  // namespace

Ref<LoginView> LoginView::create() {
    return createView<LoginView>("game/login/LoginView.csb", {"plist/login.plist", "plist/common.plist"});
}

void LoginView::initUI() {
    for (const int number : kEntryNumbers) {
        // Compares whole addresses, not numbers: a saved address that matches no entry leaves all
        // the labels unmarked, and entries 1 and 3 are both marked if their hosts are the same.
        if (entry(number).socket == settings::getString(setting::kServer)) {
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
    for (const int other : kEntryNumbers) {
        widget<ui::Text>(labelOf(other)).setTextColor(other == number ? kChosen : kWhite);
    }
    const Entry chosen = entry(number);
    WSManager::instance->endpoint = chosen.socket;
    currentPostServer = chosen.api;
    settings::setString(setting::kServer, chosen.socket);
    settings::setString(setting::kPostServer, chosen.api);
}

}  // namespace kyv
