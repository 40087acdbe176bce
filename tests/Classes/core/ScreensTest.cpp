/*
 * Opens the game's dialogs and login screens, taps and types as a player would, and checks what
 * they show, send and store. The sample data is loaded first, and screens are opened by id through
 * the view manager. Tests for single rules look at callbacks, toasts, messages or the chosen
 * server. The last test opens rarely used screens one after another and takes pictures of them.
 */
#include "core/screens/GuideView.h"
#include "core/screens/loading/HotUpdateView.h"
#include "core/screens/loading/LoadingSwitchView.h"
#include "core/screens/loading/LoadingView.h"
#include "core/screens/login/AntiAddictionView.h"
#include "core/screens/login/AuthenticationView.h"
#include "core/screens/popups/CommomPopView.h"
#include "core/screens/popups/CommonPop_Big.h"
#include "core/screens/popups/CommonPop_Small.h"
#include "core/screens/popups/RequsetAcces.h"
#include "engine/io/Settings.h"
#include "foundation/Tables.h"
#include "foundation/nodes/OnlyLabel.h"
#include "net/WSManager.h"
#include "tests/support/game/ModelTest.h"

namespace kyv {
namespace {

using testing::ElementsAre;

class Screens : public test::ModelTest {
protected:
    Screens() { loadSampleData(); }

    // The id and the type must belong together, as the view shown under the id is returned as a
    // View.
    template <class View>
    View& open(UINAME id) {
        views().showView(id);
        return view<View>(id);
    }

    void enter(std::string_view field, std::string_view text) {
        // The tap gives the field the focus, which the typed text then goes to.
        tap(field);
        type(text);
    }
};

TEST_F(Screens, IdentityNumbersAreCheckedInFull) {
    // One code is text and the other a number. Only the text one counts as a known area, so 990102
    // is refused below.
    provideFile("areas.json", R"([{"code":"990101"},{"code":990102}])");
    // The 18-digit form ends in a check character: the weighted sum of the first number's 17
    // digits is 234, which leaves 3 when divided by 11, and 3 stands for 9. X must be a capital.
    // The 15-digit form has a two-digit year and no check character: 040229 is read as 29 February
    // 1904, a leap day, while 1900 had none.
    for (const auto& [number, valid] : std::vector<std::pair<std::string, bool>>{{"990101199001010019", true},
                                                                                 {"99010119900101006X", true},
                                                                                 {"990101199001010017", false},
                                                                                 {"99010119900101006x", false},
                                                                                 {"990101040229001", true},
                                                                                 {"990101000229001", false},
                                                                                 {"990101900431001", false},
                                                                                 {"990101901301001", false},
                                                                                 {"990102900101001", false},
                                                                                 {"9901011990010100", false},
                                                                                 {"99010119900101 016", false}}) {
        EXPECT_EQ(AuthenticationView::checkIdNumber(number), valid) << number;
    }
    // The check character is computed for each number, so only the year can decide: 1900 to 2030
    // are accepted, both ends included.
    for (const auto& [year, valid] : {std::pair(1899, false), {1900, true}, {2030, true}, {2031, false}}) {
        const std::string digits = fmt::format("990101{}0101001", year);
        EXPECT_EQ(AuthenticationView::checkIdNumber(digits + AuthenticationView::getChecksum(digits)), valid) << year;
    }
}

TEST_F(Screens, APopUpRunsOnlyItsButtonsCallbackAndCloses) {
    std::string heard;
    for (const char* target : {"btn_yes", "btn_no", "panel_bg"}) {
        auto& question = open<CommomPopView>(UINAME::CommomPop);
        question.setContent("连接失败，是否重试？", 2);
        // The callback replaces itself while it runs and then reads its captured text. The text is
        // long enough to be stored outside the string object, so the button must keep the running
        // callback alive until it returns.
        question.setOkButtonCallBack([&, word = std::string(30, 'y')] {
            question.setOkButtonCallBack({});
            heard += word.back();
        });
        question.setNoButtonCallBack([&] { heard += 'n'; });
        // The background is tapped near the screen's corner and not at its centre. It closes the
        // pop-up without calling either callback.
        tap(target == std::string("panel_bg") ? Vec2{50, 50} : screenCenter(showing(target)));
        EXPECT_FALSE(isOpen(UINAME::CommomPop)) << target;
    }
    open<GuideView>(UINAME::Guide).setOkButtonCallBack([&] { heard += 'g'; });
    tap({50, 900});
    // The background tap adds nothing, so the three letters come from yes, no and the guide.
    EXPECT_EQ(heard, "yng");
    EXPECT_FALSE(isOpen(UINAME::Guide));
}

TEST_F(Screens, EachNoticeTypeShowsItsOwnWords) {
    // The picture for each type, starting at type 1: type 1 shows picture 5, type 3 shows picture
    // 1, and from 6 on the numbers agree. All other pictures must be hidden.
    constexpr int kPictures[] = {5, 4, 1, 2, 3, 6, 7, 8, 9, 10, 11};
    for (int type = 1; type <= 11; ++type) {
        open<AntiAddictionView>(UINAME::AntiAddiction).setViewType(type);
        for (const int picture : kPictures) {
            EXPECT_EQ(isShowing(fmt::format("Image_tisp{}", picture)), picture == kPictures[type - 1]) << type;
        }
        views().hideView(UINAME::AntiAddiction);
    }
}

TEST_F(Screens, ChoosingAServerSwitchesTheRunningGameAndTheSettings) {
    // Stored before the login screen opens, so that the third server leads to this host.
    settings::setString("server_host3", "farm.example");
    views().showView(UINAME::Login);
    tap("Panel_server3");
    EXPECT_EQ(WSManager::instance->endpoint, "ws://farm.example:8080/api/ws");
    EXPECT_EQ(currentPostServer, "http://farm.example:8080/api/");

    // Opening the screen again shows that the choice was kept: the chosen server is marked red and
    // the other one stays white.
    views().hideView(UINAME::Login);
    views().showView(UINAME::Login);
    EXPECT_EQ(showing<ui::Text>("Text_server3").style().color, Color(255, 0, 0));
    EXPECT_EQ(showing<ui::Text>("Text_server1").style().color, kWhite);
}

TEST_F(Screens, TheDebugPanelSendsWhatWasTyped) {
    game().userId = 7;
    views().showView(UINAME::DebugLayer);
    tap("Panel_cmd2");
    // Without a number the command only shows a toast; the messages checked below contain nothing
    // from this tap.
    EXPECT_THAT(takeToasts(), ElementsAre("数量不能为0"));
    enter("TextField_num", "3");
    // The letter at the end shows how each button reads the field: the first command takes only
    // the leading 5001, the second sends the text as typed, and the third uses neither field.
    enter("TextField_id", "5001x");
    for (const char* button : {"Panel_cmd2", "Text_s1", "Panel_cmd1"}) {
        tap(button);
    }
    EXPECT_THAT(
        sent(),
        ElementsAre("1002 7,5001,3", "1023 5001x",
                    R"(1009 7,{"cityExp":100000,"cardExp":0,"money":99999,"rechargeableCoin":10000,"itemList":[]})"));
}

// Opening a screen fails the test when its scene lacks a widget or a picture.
TEST_F(Screens, TheRarelySeenOnesAreWhole) {
    const auto look = [this](const char* name) {
        snapshot(name);
        // Closes everything, so that the next picture shows one screen alone.
        views().hideAll();
    };
    for (const UINAME id : {UINAME::Login, UINAME::LoginRegister, UINAME::AuthenticationBuyPop, UINAME::DebugLayer}) {
        views().showView(id);
        look(std::to_string(static_cast<int>(id)).c_str());
    }
    open<CommonPop_Small>(UINAME::CommonPopSmall).initTpUI();
    look("small");
    open<CommonPop_Big>(UINAME::CommonPopBig).setContent("今天的收获都放进包袱了。", "好的", 1, false);
    look("big");
    open<HotUpdateView>(UINAME::HotUpdate)
        .setContent("发现新版本，更新包大小为1.5M，是否继续下载更新？（建议在WIFI下更新）");
    look("update");
    open<CommomPopView>(UINAME::CommomPop).setResetGame();
    look("reset");
    open<GuideView>(UINAME::Guide).setContent("点一下锄头，再点脚下的空地。");
    look("guide");
    AntiAddictionView::showRules();
    look("rules");
    open<LoadingSwitchView>(UINAME::LoadingSwitch).setPercentValue(40, 100);
    EXPECT_EQ(showing("Image_icon").x(), 480);
    look("switch");
    // Created directly and not through the view manager, so building it without a failure is the
    // whole check.
    RequsetAcces::create()->initTpUI();
    EXPECT_TRUE(OnlyLabel::create()->sceneRoot());
}

}  // namespace
}  // namespace kyv
