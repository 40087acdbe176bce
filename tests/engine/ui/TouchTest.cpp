/*
 * Sends touches, wheel turns and keys through the input queue and checks which widgets hear them,
 * and in what order. Pads write a short word for each touch into a shared string, and a test
 * compares that string after every gesture. From plain hit order the tests go on to cameras and
 * clipping, captured fingers, handlers that destroy their own view, scrolling, and controls.
 */
#include "engine/io/Files.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Shapes.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextField.h"
#include "tests/support/Harness.h"

namespace {

using namespace engine;

class EngineTouch : public test::Harness {
protected:
    /// A widget that notes its name and the phase (b, m, e, c) of each touch; a run of moves counts once.
    ui::Layout& pad(Node& parent, const std::string& name, const Rect& area = {0, 0, 100, 100}) {
        ui::Layout& widget = parent.add<ui::Layout>(area.size());
        widget.setPosition(area.origin());
        widget.setTouchEnabled(true);
        widget.setTouchHandler([this, name](ui::Widget&, const Touch& touch) { note(name, touch); });
        return widget;
    }

    void note(const std::string& name, const Touch& touch) {
        // The letters are indexed by the enum's value, so they have to follow the order of
        // TouchPhase.
        const std::string word = name + "bmec"[static_cast<int>(touch.phase)] + ' ';
        if (touch.phase != TouchPhase::Moved || !heard_.ends_with(word)) {
            heard_ += word;
        }
    }

    // Empties the record as it returns it, so an expectation covers just what happened since the
    // one before.
    std::string heard() { return std::exchange(heard_, ""); }

    /// 200 × 200 at the origin, with content five times as high and a pad that fills its top.
    ui::ScrollView& list() {
        ui::ScrollView& view = scene().add<ui::ScrollView>(Size{200, 200});
        view.setInnerSize({0, 1000});
        pad(view, "A", {0, 700, 200, 300});
        return view;
    }

private:
    std::string heard_;
};

TEST_F(EngineTouch, GoesDownUntilSwallowed) {
    scene().add<Node>().setTouchListener([this](const Touch& touch) { note("L", touch); });
    ui::Layout& lower = pad(scene(), "A");
    ui::Layout& upper = pad(scene(), "B");
    const Subscription releases = input::watchReleases([this](const Touch& touch) { note("W", touch); });
    tap({50, 50});
    // B was added last and lies on top; it swallows the touch, so neither A nor the listener hears
    // it. The release watcher does, after the widgets.
    EXPECT_EQ(heard(), "Bb Be We ");

    upper.setSwallowsTouches(false);
    tap({50, 50});
    EXPECT_EQ(heard(), "Bb Ab Be Ae We ");

    // Global order lifts A above B. Even without a handler it swallows the touch, so only the
    // watcher is left to report.
    lower.setGlobalOrder(1);
    lower.setTouchHandler(nullptr);
    tap({50, 50});
    EXPECT_EQ(heard(), "We ");

    lower.setEnabled(false);
    upper.setVisible(false);
    tap({50, 50});
    // A disabled or hidden widget doesn't swallow, which lets the touch reach the listener on the
    // plain node.
    EXPECT_EQ(heard(), "Lb Le We ");
}

TEST_F(EngineTouch, GoesThroughTheCameraAndRespectsLayoutClipsOnly) {
    scene().add<Camera>();
    scene().add<Camera>(2).setPosition({1000, 0});
    ui::Layout& window = scene().add<ui::Layout>(Size{50, 50});
    window.setClipping(true);
    pad(window.add<StencilClip>(make<ShapeNode>()), "A");
    pad(scene(), "B", {1000, 0, 100, 100}).setCameraMask(2);
    // The layout clips A to 50 × 50, so the first tap hits it and the second misses. That one
    // reaches B through the second camera, which turns (75, 75) into (1075, 75). The stencil has
    // an empty shape, yet it doesn't keep the first tap from A.
    tap({25, 25});
    tap({75, 75});
    EXPECT_EQ(heard(), "Ab Ae Bb Be ");
}

TEST_F(EngineTouch, AWidgetKeepsOneFingerUntilItsRelease) {
    ui::Layout& widget = pad(scene(), "A");
    touchDown({50, 50});
    touchMove({50, 50});
    touchDown({60, 60}, 1);
    touchUp({60, 60}, 1);
    // Hiding the widget doesn't end its hold on the finger: it still hears the move, and the
    // release outside its area arrives as a cancel. Removing it, as below, does end it, with no
    // further word.
    widget.setVisible(false);
    touchMove({500, 50});
    touchUp({500, 50});
    EXPECT_EQ(heard(), "Ab Am Ac ");

    widget.setVisible(true);
    touchDown({50, 50});
    widget.removeFromParent();
    touchUp({50, 50});
    EXPECT_EQ(heard(), "Ab ");
}

TEST_F(EngineTouch, AHandlerMayDestroyItsOwnView) {
    pad(scene(), "A");
    const Weak<Node> view = &scene().add<Node>();
    ui::Layout& cover = pad(*view, "B");
    cover.setSwallowsTouches(false);
    // The handler removes its view and clears itself, then still reads `name`, so the running
    // closure must be kept alive until it returns. The touch goes on to A although B's view has
    // left the scene.
    cover.setTouchHandler([&, name = std::string(40, 'B')](ui::Widget& self, const Touch& touch) {
        view->removeFromParent();
        self.setTouchHandler(nullptr);
        note(name.substr(39), touch);
    });
    tap({50, 50});
    EXPECT_EQ(heard(), "Bb Ab Ae ");
    EXPECT_TRUE(view.gone());
}

TEST_F(EngineTouch, AScrollViewTakesOnlyDragsAlongItsAxis) {
    ui::ScrollView& view = list();
    EXPECT_EQ(view.percentVertical(), 0);
    EXPECT_FALSE(std::isfinite(view.percentHorizontal()));

    // Five units are too few to count as a drag, so the pad gets an ordinary tap. The next drag is
    // long but mostly sideways, and this view scrolls vertically.
    drag({100, 100}, {100, 105});
    EXPECT_EQ(heard(), "Ab Am Ae ");
    drag({20, 100}, {180, 150});
    EXPECT_EQ(heard(), "Ab Am Ae ");
    EXPECT_EQ(view.percentVertical(), 0);

    drag({100, 100}, {100, 180});
    EXPECT_EQ(heard(), "Ab Am Ac ");
    // The content is 1000 high in a view of 200, which leaves 800 to scroll; 80 of them are 10
    // percent. The pad loses its touch to the scroll, hence the cancel.
    EXPECT_FLOAT_EQ(view.percentVertical(), 10);

    view.setInnerSize({});
    // The content is now no higher than the view, so there is nothing to scroll. The pad, placed
    // at 700, has to come down to be hit.
    view.children().front()->setY(0);
    drag({100, 100}, {100, 180});
    EXPECT_EQ(heard(), "Ab Am Ae ");
}

TEST_F(EngineTouch, AScrollViewSurvivesARebuildUnderTheFingerAndGrowsWithItsTopInView) {
    ui::ScrollView& view = list();
    touchDown({100, 20});
    touchMove({100, 60});
    view.removeAllChildren();
    view.setInnerSize({0, 1200});
    touchMove({100, 120});
    step(10);
    touchUp({100, 120});
    // The finger went up 100 in all, from 20 to 120, and the rebuilt content leaves 1200 - 200 =
    // 1000 to scroll. The part dragged before the rebuild still counts.
    EXPECT_FLOAT_EQ(view.percentVertical(), 10);

    input::queueWheel({100, 100}, -100);
    step();
    EXPECT_EQ(view.percentVertical(), 100);
    view.scrollToTop(0.2f);
    runFor(0.2f);
    EXPECT_EQ(view.percentVertical(), 0);
}

TEST_F(EngineTouch, AListLinesItsItemsUp) {
    ui::ListView& view = scene().add<ui::ListView>(Size{100, 200});
    view.setItemGap(10);
    pad(view, "A");
    pad(view, "B");
    view.insertItem(&pad(scene(), "C"), 0);
    // Three items of 100 and two gaps of 10. The view shows the top 200, so a tap at 150 is at 270
    // in the content, inside C (220 to 320), and one at 50 is at 170, inside A (110 to 210).
    EXPECT_EQ(view.innerSize(), Size(100, 320));
    tap({50, 150});
    tap({50, 50});
    EXPECT_EQ(heard(), "Cb Ce Ab Ae ");
}

TEST_F(EngineTouch, ControlsHaveChangedWhenTheyReport) {
    ui::CheckBox& box = scene().add<ui::CheckBox>();
    box.setSize({100, 100});
    bool checkedAtTheEnd = false;
    box.setTouchHandler([&](ui::Widget&, const Touch&) { checkedAtTheEnd = box.isChecked(); });
    tap({10, 10});
    EXPECT_TRUE(checkedAtTheEnd);

    ui::Slider& slider = scene().add<ui::Slider>();
    slider.setSize({200, 20});
    slider.setPosition({400, 400});
    std::vector<float> reported;
    slider.onChanged = [&](float percent) { reported.push_back(percent); };
    // The slider spans 300 to 500, so 350 is 25 percent. Far past the end the value is held at 100
    // and reported once.
    drag({350, 400}, {950, 0}, 2);
    EXPECT_THAT(reported, testing::ElementsAre(25, 100));
}

TEST_F(EngineTouch, AQuickClickLastsATick) {
    ui::Layout& button = scene().add<ui::Layout>(Size{100, 100});
    button.setTouchEnabled(true);
    std::string heard;
    button.setTouchHandler([&](ui::Widget&, const Touch& touch) { heard += "bmec"[static_cast<int>(touch.phase)]; });
    step();
    for (const TouchPhase phase : {TouchPhase::Began, TouchPhase::Ended, TouchPhase::Began, TouchPhase::Ended}) {
        input::queueTouch(0, phase, {50, 50});
    }
    // A release waits for the tick after its press, but a new press may share a tick with the
    // release before it. The four queued touches thus take three ticks.
    for (const char* expected : {"b", "beb", "bebe"}) {
        step();
        EXPECT_EQ(heard, expected);
    }
}

TEST_F(EngineTouch, KeysLastATickAndAFieldKeepsThemFromTheGame) {
    std::string keys;
    const Subscription watching = input::watchKeys([&](Key, bool down) { keys += down ? 'v' : '^'; });
    input::queueKey(Key::Up, true);
    input::queueKey(Key::Up, false);
    step();
    EXPECT_EQ(keys, "v");
    step();
    EXPECT_EQ(keys, "v^");

    ui::TextField& field = scene().add<ui::TextField>();
    std::string changes;
    field.onChange = [&](ui::TextField::Change change) { changes += "bde"[static_cast<int>(change)]; };
    field.setMaxLength(4);
    field.setString("小");
    tap({10, 10});
    // The limit counts characters, not bytes, and the line break is dropped: "小" takes "桃源小" and
    // has no room for "镇". Home and Delete then remove the first one.
    type("桃源\n小镇");
    pressKey(Key::Home);
    pressKey(Key::Delete);
    pressKey(Key::Enter);
    EXPECT_EQ(field.string(), "桃源小");
    tap({10, 10});
    tap({900, 900});
    // Two visits to the field: the first begins, changes by typing and by Delete, and ends with
    // Enter; the second ends with a tap elsewhere. Setting the string from code reported nothing,
    // and the game's key watcher heard none of the keys.
    EXPECT_EQ(changes, "bddebe");
    EXPECT_EQ(keys, "v^");
}

}  // namespace
