/*
 * Walks a new account from the first notice through phone login and the real name form into the
 * running game, with the wrong entries tried before the right ones. A second journey leaves the
 * real name form, loses the connection and then logs in as another account, to show that neither
 * screens nor messages of the first account carry over. Both wait for boot states in the order the
 * game passes through them, so a step taken early would meet the wrong screen.
 */
#include "engine/io/Settings.h"
#include "engine/ui/Controls.h"
#include "engine/ui/TextField.h"
#include "foundation/events/EventMgr.h"
#include "foundation/labels/PLabel.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/UIViewMgr.h"
#include "net/WSManager.h"
#include "tests/support/game/Journey.h"

namespace kyv {
namespace {

using testing::ElementsAre;

/// The colour of the toast on the screen that says `text`.
std::optional<Color> toastColour(std::string_view text) {
    for (const Ref<Node>& node : UIViewMgr::getInstance()->getUIUPLayer()->children()) {
        if (const auto* label = dynamic_cast<const PLabel*>(node.get()); label && label->getString() == text) {
            return label->getTextColor();
        }
    }
    // An empty result never equals a colour, so a comparison also fails when the toast is missing.
    return std::nullopt;
}

TEST_F(Journey, FirstLogin) {
    const auto enter = [this](std::string_view field, std::string_view text) {
        tap(field);
        // Typing adds to what the field holds, so a wrong entry from an earlier step is deleted
        // first.
        while (!showing<ui::TextField>(field).string().empty()) {
            pressKey(Key::Backspace);
        }
        type(text);
    };
    launch();
    waitForState(BootState::WaitForNotice);
    snapshot("1-notice");
    tap("Image_oktips5");
    waitForState(BootState::WaitForLogin);

    tap("Image_goto");
    enter("TextField_phone", kAccount);
    tap("Image_goto");
    tap("Image_getAuthoCode");
    // One toast for each tap that was refused, in order: login without a number, login without a
    // code, and a code asked for before the agreement is ticked.
    EXPECT_THAT(takeToasts(), ElementsAre("手机号为空！", "验证码为空！", "请勾选协议！"));

    tap("Image_xieyi");
    runFor(4);
    snapshot("2-agreement");
    drag({960, 300}, {960, 1000});
    tap("agree");
    tap("Image_select");
    tap("Image_getAuthoCode");
    settle();
    EXPECT_EQ(textOf("Text_getAuthCode"), "(59)秒");

    const std::string code = server().lastLoginCode(kAccount);
    // One digit too many makes the code wrong: it must bring a single toast and leave the boot
    // state where it was.
    enter("TextField_yanzhengma", code + "0");
    tap("Image_goto");
    settle();
    EXPECT_EQ(takeToasts().size(), 1);
    EXPECT_EQ(game().bootState, BootState::WaitForLogin);
    enter("TextField_yanzhengma", code);
    snapshot("3-phone");
    tap("Image_goto");

    waitForState(BootState::WaitForRealName);
    const server::Identity identity = server().madeUpIdentity();
    enter("TextField_name", identity.name);
    enter("TextField_id", "123456789012345678");
    tap("Image_ok");
    EXPECT_THAT(takeToasts(), ElementsAre("无效身份证号！"));
    step(10);
    // Read from the label on the screen, which is still there after takeToasts has emptied the
    // list of texts.
    EXPECT_EQ(toastColour("无效身份证号！"), kToastRed);
    snapshot("4-identity");
    enter("TextField_id", identity.number);
    tap("Image_ok");

    waitForState(BootState::Running);
    EXPECT_EQ(showing<ui::LoadingBar>("LoadingBar_res").percent(), 100);
    snapshot("5-loading");
    waitUntilLoaded();
    EXPECT_TRUE(isOpen(UINAME::Main));
    EXPECT_FALSE(isOpen(UINAME::Loading));

    for (const std::string& secret :
         {credentials::load("token").value(), identity.number, settings::getString("storage_key")}) {
        EXPECT_EQ(logCount(secret), 0) << "a secret is in the log";
    }
}

TEST_F(Journey, GoingBackFromTheRealNameFormLeavesNothingBehind) {
    const auto goBackToTheLogin = [this] {
        waitForState(BootState::WaitForRealName);
        tap("Image_back");
        ASSERT_TRUE(isOpen(UINAME::LoginPhone));
    };
    launch();
    waitForState(BootState::WaitForNotice);
    tap("Image_oktips5");
    tap("TextField_phone");
    type("13800000002");
    tap("Image_select");
    tap("Image_getAuthoCode");
    settle();
    tap("TextField_yanzhengma");
    type(server().lastLoginCode("13800000002"));
    tap("Image_goto");

    goBackToTheLogin();
    server().dropConnections();
    // The game logs in again by itself, and comes back to the form.
    waitForState(BootState::Connect);
    EXPECT_FALSE(isOpen(UINAME::LoginPhone));

    // Another account's login is answered while the agreement is being read.
    goBackToTheLogin();
    WSManager::instance->receive("0275 for the first account");
    tap("Image_xieyi");
    // Stands in for the second account's login: with its token and LoginDone set directly, the
    // boot goes on without the form.
    game().loginToken = server().tokenFor(kAccount);
    game().bootState = BootState::LoginDone;
    // Declared before the listener that writes to it, so it is destroyed after the listener.
    Texts heard;
    const Subscription listener =
        EventMgr::getInstance()->bindEvent(GameCustomEvent::UPDATE_NET_COMMAND_DATA,
                                           [&](const Event& event) { heard.push_back(*event.get<std::string>()); });
    waitUntilLoaded();
    EXPECT_EQ(views().getUiCounts(), 0);
    // The message came in before the change of account, so it must not be handed out during the
    // loading that follows.
    EXPECT_THAT(heard, testing::Not(testing::Contains("0275 for the first account")));
}

}  // namespace
}  // namespace kyv
