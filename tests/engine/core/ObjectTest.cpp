/*
 * Checks object lifetime, event delivery, keyed random streams and UTF-8 cutting through the
 * engine's public calls. The first two tests record what listeners hear in locals captured by
 * reference, so the subscriptions are declared after those locals and destroyed before them.
 */
#include "engine/core/Events.h"
#include "engine/core/Random.h"
#include "engine/core/Utf8.h"
#include "tests/support/Harness.h"

namespace {

using namespace engine;
using EngineCore = test::Harness;

// Reports its destruction through a flag that lives outside it, so the flag can still be read once
// the object is gone.
struct Probe : Node {
    explicit Probe(bool& flag) : destroyed(flag) {}
    ~Probe() override { destroyed = true; }
    bool& destroyed;
};

TEST_F(EngineCore, AReleasedObjectIsDeafUntilItIsOwnedAgainOrFreed) {
    bool destroyed = false;
    int heard = 0;
    Ref<Probe> owner = make<Probe>(destroyed);
    Probe* const raw = owner;
    const Weak<Probe> observer = owner;
    const Subscription subscription = events::subscribe(
        "ping", [&](const Event&) { ++heard; }, raw);

    owner.reset();
    events::dispatch({"ping"});
    EXPECT_EQ(heard, 0);
    EXPECT_FALSE(observer);
    EXPECT_FALSE(destroyed);

    // The raw pointer is still good because a released object is not freed before a step; the step
    // below finds it owned again and leaves it alive.
    owner = raw;
    step();
    events::dispatch({"ping"});
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(observer.get(), raw);

    // The test keeps its own reference, so the child outlives its parent and can be asked for it
    // afterwards.
    const Ref<Node> child = make<Node>();
    owner->addChild(child);
    owner.reset();
    step();
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(observer.gone());
    EXPECT_EQ(child->parent(), nullptr);
}

TEST_F(EngineCore, ListenersMayEndAndReplaceEachOtherDuringADispatch) {
    std::string heard;
    Subscription first;
    Subscription second;
    first = events::subscribe("e", [&](const Event& event) {
        // The second listener is cancelled before its turn, and the replacement hears nothing
        // until the next dispatch. So the first event adds 'a', and the second adds 'c' instead of
        // '?'.
        second.cancel();
        first = events::subscribe("e", [&](const Event&) { heard += 'c'; });
        heard += event.valueOr('?');
    });
    second = events::subscribe("e", [&](const Event&) { heard += 'b'; });
    events::dispatch({"e", 'a'});
    events::dispatch({"e"});
    EXPECT_EQ(heard, "ac");
}

TEST_F(EngineCore, AKeyedStreamDependsOnlyOnSeedAndKey) {
    const std::uint64_t first = Random::stream(7).next64();
    Random::shared().next();
    EXPECT_EQ(Random::stream(7).next64(), first);
    EXPECT_NE(Random::stream(8).next64(), first);
    Random::seed(99);
    EXPECT_NE(Random::stream(7).next64(), first);
}

TEST_F(EngineCore, TextIsCutBetweenWholeCharacters) {
    // The characters take 1, 3 and 3 bytes, so a limit of 6 falls inside the third and the cut
    // moves back to 4.
    EXPECT_EQ(utf8::firstBytes("a田园", 6), "a田");
    EXPECT_EQ(utf8::firstCharacters("a田园", 2), "a田");
    EXPECT_EQ(utf8::encode(utf8::decode("é田🌱")), "é田🌱");
    // Each byte of a broken sequence becomes one replacement: two before the 'a', five after it.
    // The literal is split because 'a' would otherwise be read as a hex digit of the escape.
    EXPECT_EQ(utf8::decode("\xe7\x94"
                           "a\xc0\xaf\xed\xa0\x80"),
              U"\ufffd\ufffd"
              U"a\ufffd\ufffd\ufffd\ufffd\ufffd");
}

}  // namespace
