/*
 * Drives the mine's screens by playing the server's part: the fixture writes an answer into the
 * MineSystemController singleton, posts the event that announces it and steps a frame, so that the
 * open view redraws from the controller. The tests then tap widgets by name and compare the
 * labels, pictures, toasts and outgoing messages that follow. A screen is closed before the same
 * one is shown again, because widgets are looked up by name among what is showing. The last suite
 * repeats the screens at two window sizes and takes snapshots.
 */
#include "engine/scene/Stage.h"
#include "engine/ui/ScrollView.h"
#include "foundation/events/EventMgr.h"
#include "foundation/labels/PLabel.h"
#include "tests/Classes/systems/Holdings.h"
#include "views/mines/MineCommonView.h"
#include "views/mines/MineLiftView.h"
#include "world/mines/MineSystemController.h"

namespace kyv {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

/// The mine's notice, ticket question and lift, with the controller's progress and rewards set by hand.
class MineViews : public Holdings {
protected:
    static constexpr int kPebble = 29001;
    static constexpr int kBoulder = 29003;
    static constexpr int kCopperRock = 29004;
    static constexpr int kTicket = 67001;

    MineViews() {
        // The farm's rocks name their yield fourth; a mine's rock names its ore fifth.
        templateOf(kPebble).values = {2, 0, 12002, 3, 12002};
        // Of the three rocks only this one differs between its third and fifth values, 12002 and
        // 12007, so the 铁矿石 expected for it in the ore list shows that the fifth is read.
        templateOf(kBoulder).values = {8, 1, 12002, 8, 12007};
        templateOf(kCopperRock).values = {3, 0, 12006, 3, 12006};
    }

    // Posted events are delivered at the end of each frame, so one step() after postEvent() is
    // enough for rewards() and progress() to see the view's answer.
    void frame(float dt) override {
        Holdings::frame(dt);
        deliverEvents();
    }

    static MineSystemController& mines() { return *MineSystemController::getInstance(); }

    MineCommonView& notice(int mode, const std::string& caption = "好的") {
        auto& shown = *views().showView<MineCommonView>(UINAME::MineCommon);
        shown.setTitle("注意");
        shown.setContent("        石头后面好像有路。", caption, mode, true);
        waitForTouches();
        return shown;
    }
    // The event carries no ids, so rewardIds must be set before it is posted.
    void rewards(std::vector<int> ids) {
        mines().rewardIds = std::move(ids);
        postEvent(GameCustomEvent::MINE_REWARD_CALLBACK);
        step();
    }

    // Opens the lift without any progress. A test that needs open layers calls progress()
    // afterwards, when the view is there to hear the event.
    MineLiftView& lift() {
        auto& shown = *views().showView<MineLiftView>(UINAME::MineLift);
        waitForTouches();
        return shown;
    }
    // A layer is open when its number is not above deepest: 12 opens 5 and 10, while 15 needs 15.
    void progress(int deepest) {
        mines().archiveLevel = deepest;
        postEvent(GameCustomEvent::MINE_DATA_CALLBACK);
        step();
    }
    // Finds the picture by comparing frame pointers and drops the folder, so
    // "mineView/enter_2.png" comes back as "enter_2.png". A frame that is none of the three gives
    // "?", which shows up in the failed comparison.
    std::string pictureOf(int layer) {
        const SpriteFrame* shown = showing<ui::Image>(fmt::format("layer{}", layer)).frame();
        for (const char* picture : {"mineView/enter_1.png", "mineView/enter_2.png", "mineView/enter_3.png"}) {
            if (shown == frames::get(picture)) {
                return std::string(picture).substr(std::string_view("mineView/").size());
            }
        }
        return "?";
    }

    /// "text x,y" for each label that code has added to the node.
    static Texts labelsIn(const Node& parent) {
        // Looks at direct children only, in the order they were added, and their coordinates are
        // relative to the parent. A whole float prints without a decimal point, so 950.0f reads
        // 950.
        Texts found;
        for (const Node* child : parent.children()) {
            if (const auto* label = dynamic_cast<const PLabel*>(child)) {
                found.push_back(fmt::format("{} {},{}", label->getString(), label->x(), label->y()));
            }
        }
        return found;
    }
    // Close to the left edge at half height, (12, 540) in a window 1080 high, which is beside the
    // panel and so hits the mask.
    static Vec2 outside() { return {12, windowSize().height / 2}; }
};

TEST_F(MineViews, ANoticeShowsTheButtonsOfItsModeAndKeepsItsTitles) {
    struct Case {
        int mode;
        bool one;
        bool two;
    };
    // Mode 7 has no layout of its own and must behave like mode 0, with no button at all.
    for (const Case& each :
         {Case{0, false, false}, Case{1, true, false}, Case{2, false, true}, Case{7, false, false}}) {
        notice(each.mode, "进入");
        EXPECT_EQ(isShowing("oneBtn"), each.one) << each.mode;
        EXPECT_EQ(isShowing("enter"), each.two) << each.mode;
        EXPECT_EQ(isShowing("cancel"), each.two) << each.mode;
        if (each.one) {
            EXPECT_EQ(textOf("btnText"), "进入");
        }
        views().hideView(UINAME::MineCommon);
    }
    MineCommonView& shown = notice(1);
    // Read after notice() has already called setContent() once, so the check below measures what
    // the second call alone adds: 5 to the left.
    const float textX = showing("text_word").x();
    shown.setTitle("第5矿洞");
    shown.setContent("", "进入", 1, true);
    EXPECT_THAT(labelsIn(shown), ElementsAre("注意 950,700", "第5矿洞 950,700")) << "titles pile up";
    // Empty content still leaves eight spaces, the same indent that notice() puts before its own
    // text.
    EXPECT_EQ(textOf("text_word"), "        ");
    EXPECT_FLOAT_EQ(showing("text_word").x(), textX - 5);
}

TEST_F(MineViews, EachButtonRunsItsOwnCallbackOnceAndTheMaskNone) {
    // All three callbacks are set on every notice, so a button that ran the wrong one would add
    // the wrong letter. The taps on enter, cancel and oneBtn give "e", "c" and "o", and the two on
    // the mask add nothing.
    std::string heard;
    for (const auto& [mode, target] : std::vector<std::pair<int, std::string>>{
             {2, "enter"}, {2, "cancel"}, {1, "oneBtn"}, {1, "panel_bg"}, {2, "panel_bg"}}) {
        MineCommonView& shown = notice(mode);
        shown.setOkButtonCallBack([&] { heard += 'e'; });
        shown.setNoButtonCallBack([&] { heard += 'c'; });
        shown.setOneBtnCallBack([&] { heard += 'o'; });
        if (target == "panel_bg") {
            tap(outside());
        } else {
            tap(target);
        }
        EXPECT_FALSE(isOpen(UINAME::MineCommon)) << target;
    }
    EXPECT_EQ(heard, "eco");

    for (const char* target : {"oneBtn", "enter"}) {
        // One side has to be a std::string for the characters to be compared; two plain char
        // pointers would compare addresses.
        notice(target == std::string("oneBtn") ? 1 : 2);
        tap(target);
        EXPECT_FALSE(isOpen(UINAME::MineCommon)) << target << " without a callback only closes";
    }
}

TEST_F(MineViews, TheOresSkipZerosAndUnknownRocksAndWrapUnderTheirHeading) {
    MineCommonView& shown = notice(1, "进入");
    const float buttonY = showing("oneBtn").y();
    rewards({kCopperRock, 0, kBoulder, 12002, kPebble, 999999, kCopperRock, kBoulder});
    EXPECT_EQ(logCount("names no ore"), 2) << "an unknown item, and one with no fifth value";
    // The heading is 131 px wide; an ore takes 60 px before its name, the name, and a gap of 24: 168 px for three
    // characters, 140 for two, so the second copper ore would end at 865.
    EXPECT_THAT(labelsIn(shown.widget("bg")), ElementsAre("产出矿石:  90,270", "铜矿石 281,270", "铁矿石 449,270",
                                                          "石料 617,270", "铜矿石 281,205", "铁矿石 449,205"));
    EXPECT_FLOAT_EQ(showing("oneBtn").y(), buttonY - 46);

    // A new notice is opened so that the button starts from its first position again and the same
    // buttonY serves for both checks.
    views().hideView(UINAME::MineCommon);
    MineCommonView& empty = notice(1);
    rewards({});
    EXPECT_THAT(labelsIn(empty.widget("bg")), ElementsAre("产出矿石:  90,270"));
    EXPECT_FLOAT_EQ(showing("oneBtn").y(), buttonY - 46) << "the button moves for an empty list too";
}

TEST_F(MineViews, TheTicketQuestionClosesOnEveryAnswerAndGoesInOnlyWithATicket) {
    mines().entranceBuildingId = 51;
    mines().entranceMapId = 3;
    fill({});
    // The toasts are taken after the loop, so the single one expected must come from "enter";
    // cancel and the mask leave without a word.
    for (const char* answer : {"cancel", "panel_bg", "enter"}) {
        views().showView(UINAME::MineTicket);
        waitForTouches();
        EXPECT_THAT(labelsIn(showing("bg")),
                    ElementsAre("你需要消耗 250,270", "x1才能进入矿洞 470,270", "是否进入 350,220"));
        answer == std::string("panel_bg") ? tap(outside()) : tap(answer);
        EXPECT_FALSE(isOpen(UINAME::MineTicket)) << answer;
    }
    EXPECT_THAT(takeToasts(), ElementsAre("采矿卷不足!"));
    EXPECT_THAT(sent(), IsEmpty());

    fill({{kTicket, 1}});
    views().showView(UINAME::MineTicket);
    waitForTouches();
    tap("enter");
    EXPECT_FALSE(isOpen(UINAME::MineTicket));
    // The message is built from the two entrance ids set above, building 51 and then map 3.
    EXPECT_THAT(sent(), ElementsAre("0284 51,3"));
    EXPECT_EQ(slots(), "0:67001x1") << "the reply takes the ticket";
}

TEST_F(MineViews, TheLiftWaitsForTheProgressAndOffersOnlyTheLayersReached) {
    lift();
    tap("layer5");
    EXPECT_FALSE(isOpen(UINAME::MineCommon)) << "the buttons do nothing until the progress arrives";
    EXPECT_EQ(pictureOf(5), "enter_2.png");

    progress(12);
    for (int layer = 5; layer <= 50; layer += 5) {
        EXPECT_EQ(pictureOf(layer), layer <= 10 ? "enter_1.png" : "enter_2.png") << layer;
    }
    // The reference is kept across both replies, which is how the labels of the second one are
    // seen to join those of the first.
    const Node& list = showing<ui::ScrollView>("scrollView").inner();
    Texts names = labelsIn(list);
    ASSERT_EQ(names.size(), 10u);
    const Node& fifteen = showing("layer15");
    // Labels are added from layer 5 upwards, so index 2 belongs to layer 15. It is placed in the
    // list at the button's own x and 52 below its y.
    EXPECT_EQ(names[2], fmt::format("第15矿洞 {},{}", fifteen.x(), fifteen.y() - 52));

    // With progress 12, layer 15 is the first locked one and 50 the last. Each tap must raise its
    // own toast and open no notice.
    for (const int locked : {15, 50}) {
        tap(fmt::format("layer{}", locked));
    }
    EXPECT_THAT(takeToasts(), ElementsAre("未解锁", "未解锁"));
    EXPECT_FALSE(isOpen(UINAME::MineCommon));

    progress(15);
    EXPECT_EQ(pictureOf(15), "enter_1.png");
    EXPECT_EQ(labelsIn(list).size(), 20u) << "each reply labels the buttons once more";
}

TEST_F(MineViews, ChoosingALayerAsksItsNoticeAndOnlyItsButtonGoesIn) {
    lift();
    progress(12);
    tap("layer10");
    // sent() hands over the messages since the last call, so the check after the second choice
    // sees only "0316 5".
    EXPECT_THAT(sent(), ElementsAre("0316 10")) << "the layer's ores are asked for";
    EXPECT_EQ(pictureOf(10), "enter_3.png");
    EXPECT_THAT(labelsIn(view<MineCommonView>(UINAME::MineCommon)), ElementsAre("第10矿洞 950,700"));
    EXPECT_TRUE(isShowing("oneBtn"));
    EXPECT_EQ(textOf("btnText"), "进入");
    tap(outside());
    EXPECT_FALSE(isOpen(UINAME::MineCommon));
    EXPECT_TRUE(isOpen(UINAME::MineLift)) << "tapping beside the notice enters nothing";

    tap("layer5");
    // Only one layer at a time wears the chosen picture; layer 10 falls back to the open one, not
    // to the locked one.
    EXPECT_EQ(pictureOf(10), "enter_1.png");
    EXPECT_EQ(pictureOf(5), "enter_3.png");
    EXPECT_THAT(labelsIn(view<MineCommonView>(UINAME::MineCommon)), ElementsAre("第5矿洞 950,700"));
    EXPECT_THAT(sent(), ElementsAre("0316 5"));
    tap("oneBtn");
    EXPECT_FALSE(isOpen(UINAME::MineLift));
    EXPECT_FALSE(isOpen(UINAME::MineCommon));
    EXPECT_THAT(sent(), Contains("0268 5"));
}

TEST_F(MineViews, TheHallButtonLeavesAtOnceWithoutANotice) {
    lift();
    // progress() is left out on purpose of the check: the hall answers before any progress has
    // arrived, unlike the numbered layers.
    tap("layer0");
    EXPECT_FALSE(isOpen(UINAME::MineLift));
    EXPECT_FALSE(isOpen(UINAME::MineCommon));
    EXPECT_THAT(sent(), Contains("0268 0"));
}

/// The three screens on the window of a phone of either width.
class MineViewsInAWindow : public MineViews, public testing::WithParamInterface<Size> {};

TEST_P(MineViewsInAWindow, StandInTheMiddle) {
    // Both sizes are set before the first view is shown, so that each screen is laid out for the
    // window under test.
    Stage::get().setFrameSize(GetParam());
    Stage::get().setDesignSize(GetParam());
    const auto centred = [this](std::string_view name) {
        EXPECT_NEAR(showing(name).worldBox().center().x, windowSize().width / 2, 10) << name;
    };
    views().showView(UINAME::MineTicket);
    step(30);
    centred("bg");
    snapshot("ticket");
    tap(outside());

    lift();
    progress(12);
    tap("layer10");
    // The notice has a "bg" too, so it must be gone before centred("bg") can mean the lift's.
    views().hideView(UINAME::MineCommon);
    step(30);
    centred("bg");
    snapshot("lift");
    tap(outside());

    notice(1);
    step(30);
    centred("bg");
    snapshot("one button");
    views().hideView(UINAME::MineCommon);
    auto& question = *views().showView<MineCommonView>(UINAME::MineCommon);
    question.setTitle("注意");
    question.setContent("        要用钥匙打开这扇铜门吗？", "", 2, false);
    step(30);
    snapshot("two buttons");
    views().hideView(UINAME::MineCommon);

    auto& layer = *views().showView<MineCommonView>(UINAME::MineCommon);
    layer.setTitle("第5矿洞");
    layer.setContent("", "进入", 1, true);
    // Names start at 281, 421 and 589, and the fourth ore would end at 865 as in the test above,
    // so the picture shows three ores on one line and two on the next.
    rewards({kPebble, kCopperRock, kBoulder, kCopperRock, kPebble});
    step(30);
    snapshot("ores");
}

INSTANTIATE_TEST_SUITE_P(Aspects, MineViewsInAWindow, testing::Values(Size{1920, 1080}, Size{2400, 1080}),
                         [](const testing::TestParamInfo<Size>& info) {
                             // Test names may hold only letters, digits and underscores, hence
                             // "1920x1080" with an x between the numbers.
                             return fmt::format("{}x{}", info.param.width, info.param.height);
                         });

}  // namespace
}  // namespace kyv
