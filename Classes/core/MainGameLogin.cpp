#include "core/MainGame.h"

#include "core/screens/login/AntiAddictionView.h"
#include "core/screens/popups/CommomPopView.h"
#include "engine/core/Clock.h"
#include "engine/io/Json.h"
#include "engine/net/HttpClient.h"
#include "foundation/Utilities.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/UIViewMgr.h"
#include "net/WSManager.h"
#include "systems/crafting/CraftManager.h"

namespace kyv {
namespace {

/// A failed connection offers a retry only this long after the try: 600 frames at the display's 60 a second. It is
/// counted by the clock, so that the wait for the socket may look for it more often than once a frame.
constexpr std::int64_t kQuietMillis = 600 * 1000 / 60;
constexpr ANTIADDICTTYPE kStartUpNotice = 1;
/// Connections lost in a row, short of play, after which the player is asked before the next try.
constexpr int kDropsBeforePrompt = 4;
/// The wait before the try that follows the first drop. It doubles with each further drop, so that a server that
/// takes a connection and ends it at once is not asked again and again.
constexpr std::int64_t kFirstRetryDelayMillis = 1000;
/// How long the login may go unanswered.
constexpr std::int64_t kAuthAnswerSeconds = 15;
constexpr const char* kRetryQuestion = "连接失败，是否重试？";
constexpr const char* kTakeBackQuestion = "该账号已在别处登录，是否在这里重新登录？";
constexpr const char* kSavesUnreadable = "存档暂时无法读取，服务器会原样保留它，请稍后再登录。";
/// Over the phone login, which opens next.
constexpr int kOverTheLogin = 10;

/// These open each other, so any of them may be showing when the boot moves on.
void closeLoginViews() {
    for (const UINAME id : {UINAME::LoginAgreement, UINAME::LoginPhone, UINAME::Authentication}) {
        UIViewMgr::getInstance()->hideView(id);
    }
}

}  // namespace

void MainGame::showNotice() {
    UIViewMgr* views = UIViewMgr::getInstance();
    views->hideView(UINAME::Loading);
    bootState = BootState::WaitForNotice;
    if (auto* notice = views->showView<AntiAddictionView>(UINAME::AntiAddiction)) {
        notice->setViewType(kStartUpNotice);
        notice->showShiLinTips();
        notice->setOkButtonCallBack([this, views] {
            views->hideView(UINAME::AntiAddiction);
            bootState = BootState::ShowLogin;
        });
    }
}

void MainGame::showLogin() {
    // Whoever logs in next may be someone else.
    WSManager::instance->clearCacheQueue();
    forgetAccount();
    CraftManager::instance->forgetCraftedTotals();
    billboardExchanges.clear();

    UIViewMgr::getInstance()->hideView(UINAME::Loading);
    UIViewMgr::getInstance()->showView(UINAME::LoginPhone);
    bootState = BootState::WaitForLogin;
}

void MainGame::closeLogin() {
    UIViewMgr::getInstance()->popView();
    closeLoginViews();
    // Whoever has just logged in gets a fresh round of tries.
    connectionDrops_ = 0;
    askBeforeConnecting_ = false;
    accountInUseElsewhere_ = false;
    // From the real-name form the login is reached with the earlier account still connected.
    WSManager::instance->disconnectQuietly();
    WSManager::instance->clearCacheQueue();
    bootState = BootState::PrepareConnect;
}

void MainGame::prepareConnect() {
    WSManager::instance->loginOnOpen = true;
    bootState = BootState::Connect;
}

void MainGame::connect() {
    if (loginToken.empty()) {
        bootState = BootState::ShowLogin;
        return;
    }
    if (askBeforeConnecting_) {
        return showRetryPrompt();
    }
    setLoadingBackdropsVisible(true);
    if (!UIViewMgr::getInstance()->isViewShow(UINAME::Loading)) {
        openLoadingView();
    }
    showProgress(60, kConnectingCaption);
    if (Clock::millis() < nextTryMillis_) {
        return;  // Back here next frame.
    }
    // Again here, because a retry does not pass through the step before.
    WSManager::instance->loginOnOpen = true;
    WSManager::instance->connect();
    quietUntilMillis_ = Clock::millis() + kQuietMillis;
    bootState = BootState::WaitForConnection;
}

void MainGame::waitForConnection() {
    if (Clock::millis() >= quietUntilMillis_ && WSManager::instance->isClosed()) {
        showRetryPrompt();
    }
}

void MainGame::showRetryPrompt() {
    bootState = BootState::WaitForRetry;
    closeLoginViews();
    if (auto* prompt = UIViewMgr::getInstance()->showView<CommomPopView>(UINAME::CommomPop)) {
        prompt->setZ(uiDepth::kAboveLoading);
        prompt->setContent(accountInUseElsewhere_ ? kTakeBackQuestion : kRetryQuestion, 2);
        prompt->setClosesOnBackgroundTouch(false);
        prompt->setOkButtonCallBack([this] { retryConnection(); });
        prompt->setNoButtonCallBack([this] { failAuth(); });
    }
}

void MainGame::retryConnection() {
    connectionDrops_ = 0;
    nextTryMillis_ = 0;
    askBeforeConnecting_ = false;
    accountInUseElsewhere_ = false;
    connect();
}

void MainGame::noteDrop() {
    if (++connectionDrops_ >= kDropsBeforePrompt) {
        askBeforeConnecting_ = true;
    } else {
        nextTryMillis_ = Clock::millis() + (kFirstRetryDelayMillis << (connectionDrops_ - 1));
    }
}

void MainGame::connectAgainLater() {
    closeLoginViews();
    bootState = BootState::Connect;
}

void MainGame::yieldAccount() {
    log::warning("the account has been logged in elsewhere");
    askBeforeConnecting_ = true;
    accountInUseElsewhere_ = true;
    WSManager::instance->disconnect();
}

void MainGame::showSavesUnreadable() {
    log::warning("the server cannot read the account's saves");
    if (auto* notice = UIViewMgr::getInstance()->showView<CommomPopView>(UINAME::CommomPop)) {
        notice->setZ(uiDepth::kAboveLoading);
        notice->setLocalOrder(kOverTheLogin);
        notice->setContent(kSavesUnreadable, 1);
    }
}

void MainGame::sendAuth() {
    bootState = BootState::WaitForAuth;
    authDeadlineMillis_ = Clock::millis() + kAuthAnswerSeconds * 1000;
    WSManager::instance->auth(loginToken);
}

void MainGame::waitForAuth() {
    if (Clock::millis() >= authDeadlineMillis_) {
        log::warning("the login had no answer in {} s", kAuthAnswerSeconds);
        WSManager::instance->disconnectQuietly();
        showRetryPrompt();
    }
}

void MainGame::finishAuth() {
    openLoadingView();
    showProgress(65, kConnectingCaption);
    bootState = BootState::Initialize;
}

void MainGame::failAuth() {
    accountInUseElsewhere_ = false;
    bootState = BootState::ShowLogin;
}

void MainGame::showRealNameForm() {
    UIViewMgr::getInstance()->hideView(UINAME::Loading);
    if (Node* form = UIViewMgr::getInstance()->showView(UINAME::Authentication)) {
        form->setZ(uiDepth::kAboveLoading);
    }
    bootState = BootState::WaitForRealName;
}

void MainGame::enterIdInfo(const std::string& name, const std::string& idNumber) {
    if (std::exchange(waitingIdInfoResponse_, true)) {
        return;
    }
    const Json body = Json::object({{"token", loginToken}, {"name", name}, {"idNumber", idNumber}});
    httpPostSend(*http_, "uploadIdInfo", body.dump(),
                 [this](const net::HttpResponse& response) { enterIdInfoComplete(response); });
}

void MainGame::enterIdInfoComplete(const net::HttpResponse& response) {
    constexpr int kAccepted = 204;
    waitingIdInfoResponse_ = false;
    if (response.status != kAccepted) {
        return showToast("无效的身份验证信息！", kToastRed);
    }
    // The socket may have been lost meanwhile; the retry logs in by itself.
    if (bootState == BootState::WaitForRealName) {
        closeLoginViews();
        bootState = BootState::Auth;
    }
}

}  // namespace kyv
