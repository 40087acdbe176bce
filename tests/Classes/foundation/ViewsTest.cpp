/*
 * Drives the view manager and its views as a player would: opens panels, taps them, lets frames
 * pass and checks what exists, shows or reacts. A panel is added to the UI layer, mapped to an id
 * and pushed before the manager can find, hide or pop it. Much here depends on simulated time,
 * since a newly opened view refuses touches for a while and toasts are spaced out.
 */
#include "engine/scene/Stage.h"
#include "engine/ui/ScrollView.h"
#include "foundation/ui/MsgMgr.h"
#include "tests/support/game/ModelTest.h"
#include "views/samples/ShopView.h"
#include "views/samples/TestView.h"

namespace kyv {
namespace {

using testing::ElementsAre;

class Views : public test::ModelTest {
protected:
    Views() { loadSampleData(); }

    /// A screen of one button and a few texts, registered under `id`.
    BaseView& open(UINAME id) {
        provideFile("panel.csb", R"(<scene>
            <layout name="button" pos="100 100" size="200 200"><text name="twin" tag="1"/></layout>
            <text name="twin" tag="2"/><text name="myText_1"/><text name="TXT_1"/><node name="txt_group"/>
        </scene>)");
        // The reference returned outlives this handle because the UI layer holds the panel as its
        // child; it ends when the view is removed.
        const Ref<BaseView> panel = BaseView::create();
        panel->init("panel.csb", {});
        views().addChildUILayer(panel);
        views().MappingView(panel, id);
        views().pushView(id);
        return *panel;
    }
};

TEST_F(Views, NodesAreFoundByNameAndAMissingOneIsHarmless) {
    BaseView& panel = open(UINAME::Task);
    // The twin with tag 1 comes first in the file but is nested in the button. The lookup has to
    // prefer the one nearer the root.
    EXPECT_EQ(panel.widget("twin").tag(), 2);
    // The two texts differ only in their names, so it is the name that decides whether the game's
    // font replaces the default.
    EXPECT_EQ(panel.widget<ui::Text>("myText_1").style().fontFile, kGameFont);
    EXPECT_NE(panel.widget<ui::Text>("TXT_1").style().fontFile, kGameFont);
    EXPECT_EQ(panel.findWidget("absent"), nullptr);
    // Asking with findWidget is silent; a missing node is logged only when it is used, as below.
    EXPECT_EQ(logCount("missing"), 0);

    expectLog("in panel.csb");
    panel.setText("absent", "text");
    panel.widget<ui::ScrollView>("twin").scrollToTop();
    // One line is for the absent text, the other for "twin", which exists but is no scroll view.
    EXPECT_EQ(logCount("in panel.csb"), 2);
}

TEST_F(Views, EveryCompletedTapCountsThoughOnlyTheFirstOfTwoQuickOnesShows) {
    BaseView& panel = open(UINAME::Task);
    int taps = 0;
    panel.onTap("button", [&] { ++taps; });
    const Node& button = panel.widget("button");
    const Vec2 onButton{150, 150};

    Harness::tap(onButton);
    EXPECT_EQ(taps, 0) << "a view that has just opened takes no touches";
    waitForTouches();
    // Two taps without a pause: the first press enlarges the button to 1.1, the second leaves it
    // at 1, yet both are counted.
    for (const float scale : {1.1f, 1.f}) {
        touchDown(onButton);
        EXPECT_EQ(button.scale().x, scale);
        touchUp(onButton);
    }
    EXPECT_EQ(taps, 2);

    // After half a second a press shows again. It is let go at (900, 900), outside the button,
    // which restores the scale without counting a tap.
    runFor(0.5f);
    touchDown(onButton);
    EXPECT_EQ(button.scale().x, 1.1f);
    touchUp({900, 900});
    EXPECT_EQ(button.scale().x, 1);
    EXPECT_EQ(taps, 2);
}

TEST_F(Views, TheLockEndsEvenWhenItsViewHasGone) {
    // The view closes at once, so nothing of it is left to end the lock. The lock still holds
    // after 0.25 s and is gone by 0.35 s.
    open(UINAME::Task).close();
    runFor(0.25f);
    EXPECT_TRUE(views().isLocked());
    runFor(0.1f);
    EXPECT_FALSE(views().isLocked());
}

// The game runs one scene; a process that runs many tests runs one scene after another.
TEST_F(Views, ANewSceneHasLayersOfItsOwnAndNoneOfTheOldViews) {
    open(UINAME::Task);
    Stage::get().runScene(make<Scene>());
    step();
    EXPECT_FALSE(isOpen(UINAME::Task));
    // A layer kept from the old scene would leave views opened from now on outside the running
    // one.
    EXPECT_EQ(views().getUILayer()->parent(), Stage::get().scene());
    open(UINAME::Task);
    EXPECT_TRUE(isShowing("myText_1"));
}

TEST_F(Views, AHiddenViewIsReusedAndARemovedOneIsBuiltAgain) {
    Stage::get().setDesignSize({2340, 1080});
    // A weak handle lets the test see the view go without keeping it alive.
    const Weak<Node> first = views().showView(UINAME::Shop);
    // (2340 - 1920) / 2 = 210 centres a view 1920 wide on this screen.
    EXPECT_EQ(first->position(), Vec2(210, 0));
    // With false the view is only hidden and keeps its node, which the next showView returns.
    // Closing it by its own button removes it.
    views().hideView(UINAME::Shop, false);
    EXPECT_FALSE(isOpen(UINAME::Shop));
    EXPECT_EQ(views().showView(UINAME::Shop), first.get());

    tap("txt_close");
    EXPECT_TRUE(first.gone());
    EXPECT_NE(views().showView<ShopView>(UINAME::Shop), nullptr);
    // An id without a view gives null and must not change the count.
    EXPECT_EQ(views().showView(static_cast<UINAME>(23)), nullptr);
    EXPECT_EQ(views().getUiCounts(), 1);
}

TEST_F(Views, PoppingSkipsViewsThatAreGone) {
    for (const UINAME id : {UINAME::Main, UINAME::PlayerUpgrade, UINAME::Bag, UINAME::NewMail}) {
        open(id);
    }
    // NewMail is gone but was pushed last, so popView has to pass over it and remove Bag instead.
    views().hideView(UINAME::NewMail);
    views().popView();
    EXPECT_EQ(views().getView(UINAME::Bag), nullptr);
    // Main is not counted, as the 0 below shows while Main is still open.
    EXPECT_EQ(views().getUiCounts(), 1);
    EXPECT_FALSE(views().isShownPlayerUpgradeView());

    views().hideOtherView();
    EXPECT_EQ(views().getUiCounts(), 0);
    EXPECT_TRUE(isOpen(UINAME::Main));
}

TEST_F(Views, RequestsFromOtherThreadsShowViewsAndFade) {
    std::vector<std::string> happened;
    const auto note = [&](Node* shown) { happened.emplace_back(shown ? "shown" : "none"); };
    std::thread([&] {
        views().showViewFromThread(UINAME::Shop, note);
        views().showViewFromThread(UINAME::Fade, note);
        views().showViewFromThread(
            UINAME::Fade, {}, [&] { happened.emplace_back("faded"); }, false);
    }).join();
    // The thread has been joined, so all three requests are queued, in this order, before the
    // first is handled.
    views().processQueue();
    runFor(0.95f);
    EXPECT_EQ(showing("fade").opacity(), 255);
    runFor(1.5f);
    // Shop hands its node to the callback, while the first fade hands over null. At 0.95 + 1.5 =
    // 2.45 s the second fade has not reported its end; by 2.55 s it has.
    EXPECT_THAT(happened, ElementsAre("shown", "none"));
    EXPECT_TRUE(game().fadeInProgress);

    runFor(0.1f);
    EXPECT_EQ(happened.back(), "faded");
    EXPECT_FALSE(game().fadeInProgress);
    EXPECT_FALSE(isShowing("fade"));
}

TEST_F(Views, TheDemonstrationListUnfoldsOneRowAtATime) {
    views().addChildUILayer(TestView::create());
    // The distance between neighbouring rows is 50 when folded. Unfolding button1 adds 250 for its
    // children, and unfolding button0 must take them away again.
    const auto gap = [this] { return showing("button1").y() - showing("button2").y(); };
    tap("button1");
    EXPECT_EQ(gap(), 300);
    tap("button0");
    EXPECT_EQ(gap(), 50);
    EXPECT_TRUE(isShowing("childButton_0_4"));
    EXPECT_FALSE(isShowing("childButton_1_0"));
}

TEST_F(Views, ToastsComeHalfASecondApartAndThrottledOnesWaitOutANewText) {
    const std::size_t before = views().getUIUPLayer()->children().size();
    // Each toast adds two nodes, a plate and the line on it, so half of the growth is the number
    // of toasts.
    const auto toastsShowing = [&] { return (views().getUIUPLayer()->children().size() - before) / 2; };
    showThrottledToast("too early");
    runFor(2.1f);
    showToast("one");
    showToast("one");
    step();
    EXPECT_EQ(toastsShowing(), 1u);
    runFor(0.4f);
    EXPECT_EQ(toastsShowing(), 1u);
    runFor(0.6f);
    EXPECT_EQ(toastsShowing(), 2u);

    // About 1 s after "one" a throttled toast is dropped. The plain toast next to it does not
    // restart the window, so some 2.1 s after "one" the text "after it" is accepted and opens a
    // new window, which swallows the last one.
    showThrottledToast("within the window");
    showToast("does not lengthen it");
    runFor(1.1f);
    showThrottledToast("after it");
    showThrottledToast("within the next");
    EXPECT_THAT(takeToasts(), ElementsAre("one", "one", "does not lengthen it", "after it"));
    runFor(2.1f);
    EXPECT_EQ(toastsShowing(), 0u);
}

TEST_F(Views, AToastKeepsItsLineClearOfTheNextOne) {
    const std::size_t before = views().getUIUPLayer()->children().size();
    runFor(2.1f);
    showToast("解锁成功。");
    showToast("任务「路口的传送阵」已完成！");
    runFor(0.6f);
    const std::vector<Ref<Node>>& shown = views().getUIUPLayer()->children();
    ASSERT_EQ(shown.size(), before + 4);
    // The four nodes are plate and line of the older toast, then plate and line of the newer. With
    // y growing upwards, the older line has to start above the newer plate's top.
    const Rect older = shown[before + 1]->worldBox();
    const Rect newer = shown[before + 2]->worldBox();
    EXPECT_GT(older.y, newer.maxY()) << "the line " << older << " under the plate " << newer;
}

TEST_F(Views, AToastsLineLiesOnItsPlateHoweverLong) {
    const std::size_t before = views().getUIUPLayer()->children().size();
    showToast("好");
    showToast("铜钱已达到当前等级的上限，请提升等级。今天的收成已经装满了包袱，先去卖掉一些吧！");
    runFor(0.6f);
    const std::vector<Ref<Node>>& shown = views().getUIUPLayer()->children();
    ASSERT_EQ(shown.size(), before + 4);
    for (const std::size_t plate : {before, before + 2}) {
        const Rect line = shown[plate + 1]->worldBox();
        const Rect under = shown[plate]->worldBox();
        // The intersection equals the line only if the line lies wholly within the plate.
        EXPECT_EQ(under.intersection(line), line) << "the line " << line << " on the plate " << under;
        EXPECT_GE(under.width, 640) << "the plate keeps its width for a short line";
    }
}

}  // namespace
}  // namespace kyv
