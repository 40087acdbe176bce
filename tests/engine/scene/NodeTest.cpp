/*
 * Checks how nodes are placed, ordered and masked, and how a tick drives posted calls, input,
 * actions, updates and timers. The tests build small trees, some under the harness's scene and
 * some held by a Ref alone, then move time by hand with step, frame and runFor. Ticks here are
 * 1/60 s, so a move of 60 units over one second advances one unit a tick. Nothing scheduled runs
 * between those calls, which is what makes the exact counts and strings possible.
 */
#include <thread>

#include "engine/scene/Layers.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Stage.h"
#include "engine/scene/Timeline.h"
#include "tests/support/Harness.h"

namespace {

using namespace engine;
using EngineScene = test::Harness;

// Does nothing until scheduleUpdate is called on it; from then on its steps can be counted, or
// ordered by the letter they append.
struct Stepper : Node {
    explicit Stepper(std::function<void()> step) : onStep(std::move(step)) {}
    void update(float) override { onStep(); }
    std::function<void()> onStep;
};

// Follows the order of children(), so nodes with one-letter names give their drawing order as a
// short string.
std::string namesOf(const Node& parent) {
    std::string names;
    for (const Node* child : parent.children()) {
        names += child->name();
    }
    return names;
}

TEST_F(EngineScene, PlacesChildrenFromTheLowerLeftAndRotatesClockwise) {
    Node& parent = scene().add<Node>();
    parent.setSize({200, 100});
    parent.setAnchor(kCenter);
    parent.setPosition({500, 300});
    Node& child = parent.add<Node>();
    child.setNormalizedPosition({1.5f, 0.5f});
    // The centre anchor puts the parent's lower left corner at (400, 250); 1.5 × 200 and 0.5 × 100
    // add (300, 50).
    EXPECT_EQ(child.toWorld({}), Vec2(700, 300));

    parent.setSize({400, 100});
    parent.setRotation(90);
    parent.setScale(0.5f);
    // The normalized position follows the new size: the child is now at (600, 50), which is (400,
    // 0) from the anchor. Half scale makes that (200, 0), and 90 degrees clockwise turns it to (0,
    // -200).
    EXPECT_LT(child.toWorld({}).distanceTo({500, 100}), 0.01f);
    EXPECT_LT(child.toLocal({500, 100}).length(), 0.01f);

    ColorLayer& layer = scene().add<ColorLayer>(kBlack, Size{40, 20});
    layer.setPosition({10, 10});
    EXPECT_EQ(layer.boundingBox(), Rect(10, 10, 40, 20));
}

TEST_F(EngineScene, MasksAreNotInheritedLayersFillTheWindowAndOrphansKnowIt) {
    Node& parent = scene().add<Node>();
    parent.setCameraMask(2);
    Node& child = parent.add<Node>();
    EXPECT_EQ(child.cameraMask(), Node::kDefaultCameraMask);
    // Setting a mask passes it to the children there at that moment. The child added after the 2
    // kept its default, and the false below confines the 8 to the parent.
    parent.setCameraMask(4);
    EXPECT_EQ(child.cameraMask(), 4U);
    parent.setCameraMask(8, false);
    EXPECT_EQ(child.cameraMask(), 4U);

    for (Layer* layer :
         std::initializer_list<Layer*>{&scene().add<ColorLayer>(kBlack), &scene().add<GradientLayer>(kBlack, kWhite)}) {
        layer->setAnchor({1, 1});
        layer->setPosition({10, 20});
        EXPECT_EQ(layer->boundingBox(), Rect(Vec2{10, 20}, windowSize()));
    }

    Ref<Node> orphan;
    {
        // This Ref is the sole owner, so the parent dies with the block while the child lives on.
        // Its parent pointer must then be null, not dangling.
        const Ref<Node> owner = make<Node>();
        orphan = &owner->add<Node>();
    }
    step();
    EXPECT_EQ(orphan->parent(), nullptr);
}

TEST_F(EngineScene, OrdersChildrenByOrderThenInsertionAndFindsTheOldest) {
    const Ref<Node> parent = make<Node>();
    for (const auto& [name, order] : {std::pair("a", 5), {"b", 0}, {"c", 5}, {"d", -1}, {"a", -3}}) {
        const Ref<Node> child = make<Node>();
        child->setName(name);
        parent->addChild(child, order);
    }
    EXPECT_EQ(namesOf(*parent), "adbac");
    // The first "a" in sorted order has order -3; the lookup goes by age and returns the one added
    // first, with order 5.
    EXPECT_EQ(parent->childByName("a")->localOrder(), 5);

    // Among equal orders the age still decides: "b" was added before "c", so it lands between "a"
    // and "c", not at the end.
    parent->childByName("b")->setLocalOrder(5);
    EXPECT_EQ(namesOf(*parent), "adabc");

    Node* oldest = parent->childByName("a");
    parent->removeChildByName("a");
    parent->removeChildByName("nobody");
    // Added without an order, the node keeps its 5 but counts as the newest, so it now follows "b"
    // and "c".
    parent->addChild(oldest);
    EXPECT_EQ(namesOf(*parent), "adbca");
}

TEST_F(EngineScene, ASpriteTakesOverItsFramesSizeAndAnchor) {
    const Ref<SpriteFrame> frame = make<SpriteFrame>(Texture::fromBitmap(Bitmap(8, 8)));
    frame->size = {20, 40};
    frame->anchor = Vec2{0.5f, 0};
    EXPECT_EQ(make<Sprite>(frame)->boundingBox(), Rect(-10, 0, 20, 40));
}

// Scheduled in nearly the reverse of the expected order, so the result can't come from the order
// of the calls. Updates run in the order they were scheduled, not by place in the tree, and
// scheduling `first` twice neither moves it nor runs it twice.
TEST_F(EngineScene, ATickRunsPostsInputActionsStepsAndIntervalsInThatOrder) {
    std::string order;
    Stepper& second = scene().add<Stepper>([&] { order += '2'; });
    Stepper& first = scene().add<Stepper>([&] { order += '1'; });
    first.schedule("", 1.f / 60, [&](float) { order += 'i'; });
    first.scheduleUpdate();
    second.scheduleUpdate();
    first.scheduleUpdate();
    first.runAction(act::call([&] { order += 'a'; }));
    const Subscription keys = input::watchKeys([&](Key, bool) { order += 'k'; });
    input::queueKey(Key::A, true);
    scheduler::post([&] { order += 'p'; });
    frame(0.001f);
    EXPECT_EQ(order, "pka12i");
}

// A hurried tick sleeps on the queue of posted calls: a call posted before the wait or during it ends it, and without
// one the wait lasts until its time, however the thread is woken meanwhile.
TEST_F(EngineScene, AWaitForAPostEndsWithThePostOrAtItsTime) {
    using std::chrono::steady_clock;
    const auto soon = steady_clock::now() + std::chrono::milliseconds(20);
    std::jthread waker([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Wakes the waiting thread with nothing posted; the wait has to go back to sleep until
        // `soon`.
        Timeline::get().postedSignal.notify_all();
    });
    scheduler::waitForPost(soon);
    EXPECT_GE(steady_clock::now(), soon);
    waker.join();

    int calls = 0;
    scheduler::post([&] { ++calls; });
    const auto late = steady_clock::now() + std::chrono::seconds(20);
    scheduler::waitForPost(late);
    EXPECT_LT(steady_clock::now(), late) << "one was waiting already";
    // Runs the first call and so empties the queue; otherwise the next wait would return at once
    // and prove nothing about waking.
    step();

    std::jthread poster([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        scheduler::post([&] { ++calls; });
    });
    const auto later = steady_clock::now() + std::chrono::seconds(20);
    scheduler::waitForPost(later);
    EXPECT_LT(steady_clock::now(), later) << "the post woke it";
    EXPECT_TRUE(scheduler::hasPosted());
    poster.join();
    step();
    EXPECT_EQ(calls, 2);
}

TEST_F(EngineScene, TimePausesOutsideTheSceneAndCleanUpCancelsIt) {
    scene();
    int steps = 0;
    int alwaysSteps = 0;
    int calls = 0;
    const Ref<Stepper> node = make<Stepper>([&] { ++steps; });
    node->add<Stepper>([&] { ++alwaysSteps; }).scheduleUpdate(Stepping::Always);
    node->setVisible(false);
    node->scheduleUpdate();
    node->scheduleOnce("later", 1, [&] { ++calls; });
    node->runAction(act::sequence({act::moveBy(1, {60, 0}), act::call([&] { ++calls; })}));
    scene().addChild(node);
    step(10);
    node->removeFromParent(false);
    step(100);
    scene().addChild(node);
    step(10);
    // 10 ticks before the removal and 10 after it count; the 100 between reach only the Always
    // child, which makes 120. Being invisible pauses nothing.
    EXPECT_EQ(steps, 20);
    EXPECT_EQ(alwaysSteps, 120);
    EXPECT_NEAR(node->x(), 20, 0.01);

    // Without the false, removal also cancels updates, timers and actions, so adding the node
    // again revives none of them: the total stays 20 + 120.
    node->removeFromParent();
    scene().addChild(node);
    step(100);
    EXPECT_EQ(steps + alwaysSteps, 140);
    EXPECT_EQ(calls, 0);
}

TEST_F(EngineScene, CallbacksMayRemoveTheirAncestorOrReplaceThemselves) {
    Node& view = scene().add<Node>();
    const Weak<Node> child = &view.add<Node>();
    bool wentOn = false;
    child->runAction(act::sequence({act::call([&] { view.removeFromParent(); }), act::call([&] { wentOn = true; })}));
    step(2);
    EXPECT_FALSE(wentOn);
    EXPECT_TRUE(child.gone());

    std::string heard;
    // The callback replaces its own timer under the same key, then reads `own`. The running
    // closure must therefore outlive its entry; 100 characters are normally held on the heap,
    // where a memory checker would notice an early release. A second 'a' would mean that the old
    // timer had survived.
    scheduler::every("key", 0, [&, own = std::string(100, 'a')](float) {
        scheduler::after("key", 0.5f, [&] { heard += 'b'; });
        heard += own.back();
    });
    scheduler::setTimeScale(2);
    step(15);
    EXPECT_EQ(heard, "a");
    step(60);
    EXPECT_EQ(heard, "ab");
}

TEST_F(EngineScene, AStageStartedAgainRunsAtNormalSpeed) {
    scheduler::setTimeScale(2);
    Stage::get().shutDown();
    Node& node = scene().add<Node>();
    node.runAction(act::moveBy(1, {60, 0}));
    runFor(0.5f);
    // At the doubled speed set before the shutdown the node would already be at 60.
    EXPECT_NEAR(node.x(), 30, 0.01);
}

TEST_F(EngineScene, RelativeMovesAddUpAndLongFramesCarryOver) {
    Node& node = scene().add<Node>();
    node.runAction(act::moveBy(0.5f, {100, 0}, Ease::ExpoIn));
    node.runAction(act::moveBy(1, {0, 50}));
    step(10);
    // Moves add their share to the current position instead of writing an absolute one, so the 7
    // set midway survives.
    node.setX(node.x() + 7);
    runFor(1);
    EXPECT_LT(node.position().distanceTo({107, 50}), 0.01f);

    int rounds = 0;
    node.runAction(act::repeat(
        act::sequence({act::spawn({act::fadeOut(0.1f), act::delay(0.25f)}), act::call([&] { ++rounds; })}), 5));
    // A round lasts as long as its longest part, 0.25 s. One frame of 0.8 s completes three and
    // carries 0.05 s into the fourth.
    frame(0.8f);
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(node.opacity(), 0);
    frame(10);
    EXPECT_EQ(rounds, 5);
    EXPECT_FALSE(node.hasActions());

    node.runAction(act::forever(act::call([&] { ++rounds; })));
    // An action without duration repeats once a tick under forever; going on within the tick would
    // never end.
    step(3);
    EXPECT_EQ(rounds, 8);
}

}  // namespace
