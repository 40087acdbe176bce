/*
 * Plays the HUD as a finger would and checks both what the widgets show and what the game state
 * behind them becomes. Each test builds on the Hud fixture: it finds widgets by name, taps or
 * drags them, and lets time pass before reading results, because much of the HUD's response
 * arrives over later frames. Widgets and game objects meet in shared singletons such as
 * Player::instance and CharacterSystem::instance, which tests also write to directly to reach a
 * state quickly. WideHud repeats part of this on a wider frame.
 */
#include "engine/scene/Stage.h"
#include "engine/ui/Controls.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/collection/CollectionSystem.h"
#include "systems/mailbox/MailBoxSystem.h"
#include "tests/Classes/views/hud/Hud.h"
#include "world/GameMap.h"

namespace kyv {
namespace {

using testing::ElementsAre;

TEST_F(Hud, TheJoystickPushesFromWhereTheFingerLanded) {
    struct Case {
        Vec2 drag, push, knob;
        float rotation;
    };
    // The finger lands off the stick's centre on purpose. Were the push measured from the centre,
    // the extra (20, -10) would show up in every expected value below.
    const Vec2 start = screenCenter(showing("Image_yaogan")) + Vec2{20, -10};
    const Vec2 origin = Player::instance->pos;
    touchDown(start);
    // The knob rests at (106, 106) and travels at most 106 from there: a drag of 53 puts it at
    // 159, while 300 is held at 212. The push is not the plain ratio, since half travel gives 0.6,
    // yet 84.8 of 106 gives 0.8. Its y is opposite in sign to the drag's, and rotation runs
    // clockwise from up.
    for (const auto& [drag, push, knob, rotation] :
         {Case{{53, 0}, {0.6f, 0}, {159, 106}, 90}, Case{{0, 300}, {0, -1}, {106, 212}, 0},
          Case{{0, -84.8f}, {0, 0.8f}, {106, 21.2f}, 180}}) {
        touchMove(start + drag);
        EXPECT_NEAR(hud().moveVector.distanceTo(push), 0, 0.001) << drag;
        EXPECT_NEAR(showing("Image_point").position().distanceTo(knob), 0, 0.01) << drag;
        EXPECT_NEAR(showing("Image_point").rotation(), rotation, 0.01) << drag;
    }
    // The last drag, still held, points down. World y grows downwards and widget y upwards, so the
    // avatar's y must rise while its dot on the map falls.
    const float dot = showing("avatarDot").y();
    runFor(0.5f);
    EXPECT_GT(Player::instance->pos.y, origin.y + 50);
    EXPECT_LT(showing("avatarDot").y(), dot);

    // Lifting the finger far from where it landed must still stop the push and centre the knob.
    touchUp(start + Vec2{0, -300});
    EXPECT_EQ(hud().moveVector, Vec2());
    EXPECT_EQ(showing("Image_point").position(), Vec2(106, 106));
}

TEST_F(Hud, HoldingTheHoeChargesItTwiceAsFastAsTheClock) {
    tap(cellOf("工具", 2001));
    const Vec2 button = screenCenter(showing("Image_gongjubg"));
    touchDown(button);
    // At 0.4 seconds the charge is still a single cell and the label stays hidden. The rows below
    // are read at 0.9, 1.4, 1.9 and 2.4 seconds, giving 3, 6, 9 and again 9 cells, so the last row
    // proves the cap.
    runFor(0.4f);
    EXPECT_EQ(hud().hoeCharge, 1);
    EXPECT_FALSE(isShowing("timeText"));
    for (const auto& [cells, level] : {std::pair{3, "1"}, {6, "2"}, {9, "3"}, {9, "3"}}) {
        runFor(0.5f);
        EXPECT_EQ(hud().hoeCharge, cells);
        EXPECT_EQ(textOf("timeText"), level);
    }

    // Sliding off the button uses nothing.
    touchUp(button + Vec2{0, 400});
    step();
    EXPECT_FALSE(isShowing("timeText"));
    EXPECT_EQ(Player::instance->state, Player::PlayerState::IDLE);
    // Cancelling leaves the charge at its last value, so a nonzero hoeCharge does not mean that
    // the button is being held.
    EXPECT_EQ(hud().hoeCharge, 9);
}

TEST_F(Hud, ASecondTapWithinHalfASecondUsesNothing) {
    CharacterSystem::instance->getCurrentCard()->sp = 1;
    int hooked = 0;
    const auto tapTool = [&] {
        hud().selectFlagHook = [&](bool) { ++hooked; };
        tap("Image_gongjubg");
    };
    tap(cellOf("产物", 14001));
    tapTool();
    runFor(0.3f);
    tapTool();
    // Settling before counting gives a late use from the second tap time to show, so the count of
    // 1 covers delayed effects too.
    settle();
    EXPECT_EQ(hooked, 1);
    EXPECT_EQ(inBackpack(14001), 4);
    // This wait puts the third tap well beyond the half second, so it has to count again: three
    // taps, two uses.
    runFor(1);
    tapTool();
    settle();
    EXPECT_EQ(hooked, 2);
    EXPECT_EQ(inBackpack(14001), 3);
}

// Pointers to members let one loop install and check hooks that are separate fields of MainView.
TEST_F(Hud, ButtonsRunTheirHooksOnce) {
    using Member = MainView::Hook MainView::*;
    const std::pair<const char*, Member> buttons[] = {
        {"btn_kachi", &MainView::cardPoolHook},       {"minimap", &MainView::miniMapHook},
        {"btn_caiji", &MainView::gatherHook},         {"taskIcon", &MainView::taskButtonHook},
        {"btn_vudize", &MainView::cardsHook},         {"btn_yingzao", &MainView::buildHook},
        {"Image_czdx3", &MainView::terrainHook},      {"btn_beibao", &MainView::bagHook},
        {"Image_jindu", &MainView::workProgressHook}, {"Image_yaogan", &MainView::joystickHook},
    };
    tap(cellOf("工具", 13001));
    Texts ran;
    for (const auto& [name, hook] : buttons) {
        hud().*hook = [&ran, button = name] { ran.emplace_back(button); };
    }
    // The hooks are already in place here, so one set off by this tap would be left in the list
    // and upset the first check below.
    tap("Image_czdx2");
    views().hideOtherView();
    for (const auto& [name, hook] : buttons) {
        // Each button is tapped twice but its name is expected once, so a hook must not run again
        // on the second tap. Other views are hidden after each tap to leave the HUD clear for the
        // next one.
        for (int time = 0; time < 2; ++time) {
            tap(name);
            settle();
            views().hideOtherView();
        }
        // The exchange empties the list as it reads it, so each button is judged on its own taps
        // alone.
        EXPECT_THAT(std::exchange(ran, {}), ElementsAre(name));
    }
}

TEST_F(Hud, SquadSlotsShowAndSwitchCards) {
    CharacterSystem& cards = *CharacterSystem::instance;
    CharacterCard& second = *cards.getById(2);
    EXPECT_FALSE(isShowing("layout_card3"));
    second.sp = second.effectiveSpMax / 2;
    second.taskId = 7;
    second.taskKind = CardTaskKind::Producing;
    // The card's fields were written directly, so the slots have to be refreshed by hand before
    // they are tapped or read.
    hud().updateActiveSquadBtns();
    tap("layout_card2");
    EXPECT_THAT(takeToasts(), ElementsAre("工作中。"));
    EXPECT_EQ(pictureOf("cardTask2"), "mainUI/cardTaskRed.png");
    EXPECT_EQ(textOf("cardSpT2"), fmt::format("{}/{}", second.sp, second.effectiveSpMax));
    EXPECT_NEAR(showing<ui::LoadingBar>("spLoadingBar2").percent(), 50, 1);

    second.taskKind = CardTaskKind::Sleeping;
    hud().updateActiveSquadBtns();
    EXPECT_EQ(pictureOf("cardTask2"), "mainUI/cardTaskYellow.png");
    // Leaving the squad outranks the kind of task: the card is still Sleeping, yet its yellow mark
    // turns red.
    second.leavesSquad = true;
    hud().updateActiveSquadBtns();
    EXPECT_EQ(pictureOf("cardTask2"), "mainUI/cardTaskRed.png");
    snapshot("away");

    second.leavesSquad = false;
    second.clearTask();
    // With the task cleared, the tap that was refused before now switches cards. Slot 1 loses the
    // current frame, and slot 2 must still hold it after a new login.
    tap("layout_card2");
    settle();
    EXPECT_FALSE(isShowing("cardTask2"));
    EXPECT_EQ(pictureOf("Image_cardHead1"), "mainUI/otherCard.png");
    logInAgain();
    EXPECT_EQ(pictureOf("Image_cardHead2"), "mainUI/currentCardFrame.png");
}

TEST_F(Hud, ThePigeonComesOnlyToAnUnlockedMailbox) {
    std::map<int, bool>& mailboxes = game().currentMap->unlockedMailboxes;
    // A mailbox that is listed but false counts as locked, so news alone brings no pigeon. Adding
    // a second entry that is true is enough, even though the first stays locked.
    mailboxes = {{1, false}};
    MailBoxSystem::instance->anythingNew = true;
    tap("mailbox");
    EXPECT_THAT(takeToasts(), ElementsAre("信箱未解锁。"));
    EXPECT_FALSE(isShowing("animPigeons"));

    mailboxes[2] = true;
    // A set keeps each picture once, so its size counts the different frames the animation went
    // through in 200 steps, however often it looped.
    std::set<std::string> poses;
    for (int count = 0; count < 200; ++count) {
        step();
        poses.insert(pictureOf("animIcon"));
    }
    EXPECT_GE(poses.size(), 33);
    snapshot("pigeon");
    CollectionSystem::instance->setNewArrival(1);
    tap("mailPanel");
    settle();
    EXPECT_FALSE(isShowing("animPigeons"));
}

// Replaces the fixture's own SetUp without calling it, so that the frame already has its new size
// when the farm is entered.
class WideHud : public Hud {
    void SetUp() override {
        Stage::get().setFrameSize({2400, 1080});
        enterFarm();
    }
};

TEST_F(WideHud, WidgetsKeepToTheirSides) {
    for (const auto& [name, x] : {std::pair{"townBtn", 158.75f}, {"btn_beibao", 1680.f}, {"Image_gongjubg", 2048.f}}) {
        EXPECT_NEAR(screenCenter(showing(name)).x, x, 0.01) << name;
    }
    hud().addGuideIcon(1);
    hud().createExitLabel();
    // With a frame 2400 wide, the right edge is 2400 and the middle 1200, so these two check a
    // widget held to the right and one kept centred.
    EXPECT_EQ(showing("fireBg").worldBox().maxX(), 2400);
    EXPECT_EQ(screenCenter(*showing("guideIconNode").childByTag(1)).x, 1200);
    snapshot("farm");

    views().showView(UINAME::CityInfo);
    runFor(0.3f);
    EXPECT_NEAR(showing("panel_bg").worldBox().x, 0, 0.01);
}

}  // namespace
}  // namespace kyv
