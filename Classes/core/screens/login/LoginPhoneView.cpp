/*
 * Logs a player in with a phone number and a code. Both requests go through http_:
 * challengeCallback asks for a code and starts countdown_, and logIn posts number and code, whose
 * answer comes back to loginRequestComplete. A good answer hands the token to MainGame, moves the
 * boot state to LoginDone and stores the token. update redraws the code button from countdown_, so
 * that field alone decides when another code can be asked for.
 */
#include "core/screens/login/LoginPhoneView.h"

#include "core/MainGame.h"
#include "core/screens/login/AntiAddictionView.h"
#include "core/screens/login/LoginAgreementView.h"
#include "engine/io/Json.h"
#include "engine/io/Settings.h"
#include "engine/ui/TextField.h"
#include "foundation/Tables.h"
#include "foundation/Utilities.h"
#include "foundation/ui/MsgMgr.h"
#include "net/Endpoints.h"

namespace kyv {
namespace {

constexpr const char* kAreaCode = "86";
constexpr float kResendSeconds = 60;

}  // namespace

Ref<LoginPhoneView> LoginPhoneView::create() {
    return createView<LoginPhoneView>("game/login/LoginPhoneView.csb", {"plist/login.plist"});
}

void LoginPhoneView::initUI() {
    scheduleUpdate();
    setShown("Image_gou", false);
    setShown("loginNode", true);
}

void LoginPhoneView::bindEvents() {
    onTap("Image_tips", AntiAddictionView::showRules);
    onTap("Image_getAuthoCode", [this] {
        // Consent is needed before the number is sent, here as well as in logIn.
        if (checkAgreed()) {
            challengeCallback();
        }
    });
    onTap("Image_select", [this] {
        agreed_ = !agreed_;
        setShown("Image_gou", agreed_);
    });
    // The text is copied when the handler is bound, so a later change to userAgreement does not
    // reach this button.
    onTap("Image_xieyi", [text = userAgreement] { LoginAgreementView::show(text); });
    onTap("Image_zjice", [this] { setRegisterLook(true); });
    onTap("Image_back", [this] { setRegisterLook(false); });
    onTap("Image_goto", [this] { logIn(); });
}

std::string LoginPhoneView::entered(std::string_view field) { return widget<ui::TextField>(field).string(); }

bool LoginPhoneView::checkAgreed() const {
    if (!agreed_) {
        showToast("请勾选协议！");
    }
    return agreed_;
}

// Only the pictures differ: a new number registers by logging in.
void LoginPhoneView::setRegisterLook(bool registering) {
    setShown("Image_zjice", !registering);
    setShown("Image_back", registering);
    // The two pictures take turns in one place, so the way back appears where the way in was
    // tapped.
    widget("Image_back").setPosition(widget("Image_zjice").position());
    setPicture("Image_back", "login/denglu.png");
    setPicture("goto_text", registering ? "login/zhuce2.png" : "login/btn_enter_game.png");
}

void LoginPhoneView::challengeCallback() {
    const Json body = Json::object(
        {{"type", 1}, {"phoneNumber", entered("TextField_phone")}, {"areaCode", kAreaCode}, {"securityCode", nullptr}});
    httpPostSend(http_, "challengeCode", body.dump(), [](const net::HttpResponse&) {});
    // The wait starts with the request and not with its answer, which the empty handler drops.
    countdown_ = kResendSeconds;
    // Stops a second tap at once, before the next update sees the new countdown.
    widget("Image_getAuthoCode").setTouchEnabled(false);
}

void LoginPhoneView::logIn() {
    const std::string phone = entered("TextField_phone");
    const std::string code = entered("TextField_yanzhengma");
    if (phone.empty() || code.empty()) {
        return showToast(phone.empty() ? "手机号为空！" : "验证码为空！");
    }
    if (!checkAgreed()) {
        return;
    }
    const Json body = Json::object(
        {{"areaCode", kAreaCode}, {"phoneNumber", phone}, {"challengeCode", code}, {"email", ""}, {"password", ""}});
    httpPostSend(http_, "login", body.dump(),
                 [this](const net::HttpResponse& response) { loginRequestComplete(response); });
    // Stays off until the answer arrives, so a second tap cannot post the same login again.
    widget("Image_goto").setTouchEnabled(false);
}

void LoginPhoneView::loginRequestComplete(const net::HttpResponse& response) {
    // Comes before the early return, so that a refused login can be tried again.
    widget("Image_goto").setTouchEnabled(true);
    const Json reply = Json::parse(response.body);
    // Status 200 alone is not enough: a reply without a token string counts as a failed login too.
    if (response.status != 200 || !reply["token"].isString()) {
        return showToast("登录失败，请检查手机号和验证码！", kToastRed);
    }
    MainGame::instance->loginToken = reply["token"].asString();
    MainGame::instance->bootState = BootState::LoginDone;
    credentials::store(kTokenKey, reply["token"].asString());
}

// The countdown runs until it falls below 0 and then rests there. With 59.4 seconds left the
// button shows 59, and 0 still counts as waiting. The initial -1 makes the button ready from the
// start.
void LoginPhoneView::update(float dt) {
    const bool ready = countdown_ < 0;
    widget("Image_getAuthoCode").setTouchEnabled(ready);
    setPicture("Image_getAuthoCode", ready ? "login/get_verify_code.png" : "login/yanzhengma_hui.png");
    setText("Text_getAuthCode", ready ? "发送验证码" : fmt::format("({})秒", static_cast<int>(countdown_)));
    if (!ready) {
        countdown_ -= dt;
    }
}

}  // namespace kyv
