/*
 * Tests a pass that updates registered objects on several workers and afterwards runs the actions
 * they put off. Objects count the time they receive, which shows how often each was updated.
 * Actions come out in the order of registration, whichever worker ran the object, and off the
 * workers. Adding, removing or resting an object during a pass takes effect from the next one. The
 * pass does not keep its objects alive, so the tests hold the references.
 */
#include "core/ObjectPass.h"

#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <numeric>
#include <thread>

#include "engine/core/Clock.h"
#include "foundation/Utilities.h"

namespace kyv {
namespace {

// Adds up the time before calling the hook, so a hook that changes the pass does not affect the
// count of the current update.
struct Probe : Node {
    void update(float dt) override {
        elapsed += dt;
        if (onUpdate) {
            onUpdate();
        }
    }
    float elapsed = 0;
    std::function<void()> onUpdate;
};

class ObjectPassTest : public testing::Test {
protected:
    // The caller must keep the result: objects whose references are dropped are released and no
    // longer updated.
    std::vector<Ref<Probe>> addProbes(int count) {
        std::vector<Ref<Probe>> probes;
        for (int i = 0; i < count; ++i) {
            pass.add(*probes.emplace_back(make<Probe>()));
        }
        return probes;
    }

    // Three workers; the numbers of objects in the tests below are chosen to suit this.
    ObjectPass pass{3};
};

TEST_F(ObjectPassTest, EachObjectIsUpdatedOnceAndWhatItPutsOffRunsInOrderOfRegistration) {
    // A pass with nothing registered simply returns.
    pass.run(1);
    const std::vector<Ref<Probe>> probes = addProbes(10'000);
    // Registering an object twice must not update it twice; its elapsed time would then be 1
    // instead of 0.5.
    pass.add(*probes[17]);
    std::vector<int> order;
    for (int i = 0; i < 10'000; ++i) {
        probes[i]->onUpdate = [&, i] {
            for (const int part : {2 * i, 2 * i + 1}) {
                // Only put-off actions touch the list, and they run after the workers' part, so it
                // needs no lock. An action that did run on a worker would leave a -1 here.
                pass.afterPass([&, part] { order.push_back(ObjectPass::onWorker() ? -1 : part); });
            }
        };
    }
    pass.run(0.5f);

    std::vector<int> expected(20'000);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(order, expected);
    EXPECT_TRUE(std::ranges::all_of(probes, [](const Probe* probe) { return probe->elapsed == 0.5f; }));
}

TEST_F(ObjectPassTest, FewerEntriesThanWorkersAreEachUpdatedOnceInTheOrderOfTheirActions) {
    // Counts below, at and just above the three workers, where dividing the objects may leave a
    // worker with none or with one more than the others.
    for (const int count : {1, 2, 3, 4, 5, 7}) {
        ObjectPass fresh{3};
        std::vector<Ref<Probe>> probes;
        std::vector<int> order;
        for (int i = 0; i < count; ++i) {
            fresh.add(*probes.emplace_back(make<Probe>()));
            probes.back()->onUpdate = [&, i] { fresh.afterPass([&, i] { order.push_back(i); }); };
        }
        fresh.run(1);
        // A second pass shows that the first one's actions are not run again and that the order
        // starts afresh.
        fresh.run(1);

        std::vector<int> once(static_cast<std::size_t>(count));
        std::iota(once.begin(), once.end(), 0);
        std::vector<int> expected = once;
        expected.insert(expected.end(), once.begin(), once.end());
        EXPECT_EQ(order, expected) << count << " entries";
        EXPECT_TRUE(std::ranges::all_of(probes, [](const Probe* probe) { return probe->elapsed == 2; }))
            << count << " entries";
    }
}

TEST_F(ObjectPassTest, TheOthersTakeOverTheRestOfAWorkersThirdWhileItsFirstObjectIsSlow) {
    // The first object waits for the second half of its worker's third and everything after it. Its own worker is
    // held up meanwhile, so only the other workers can get those done.
    constexpr int kCount = 3000;
    // Each worker's third is 1000 objects, so 500 is the middle of the first. Objects 1 to 499 are
    // not waited for, as they may remain with the worker that is held up.
    constexpr int kAwaitedFrom = 500;
    const std::vector<Ref<Probe>> probes = addProbes(kCount);
    std::atomic<int> awaitedDone = 0;
    bool othersTookOver = false;
    std::vector<int> order;
    for (int i = 0; i < kCount; ++i) {
        probes[i]->onUpdate = [&, i] {
            pass.afterPass([&, i] { order.push_back(i); });
            if (i >= kAwaitedFrom) {
                ++awaitedDone;
            } else if (i == 0) {
                // The time limit turns a pass without any taking over into a failed check instead
                // of an endless wait.
                const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                while (awaitedDone < kCount - kAwaitedFrom && std::chrono::steady_clock::now() < giveUp) {
                    std::this_thread::yield();
                }
                othersTookOver = awaitedDone == kCount - kAwaitedFrom;
                // Put off long after the other objects' actions, yet it must run directly after
                // object 0's first action.
                pass.afterPass([&] { order.push_back(-1); });
            }
        };
    }
    pass.run(1);

    EXPECT_TRUE(othersTookOver);
    std::vector<int> expected(kCount + 1);
    // Numbers the list from its second place, then overwrites the first two, giving 0, -1, 1, 2
    // and so on.
    std::iota(expected.begin() + 1, expected.end(), 0);
    expected[0] = 0;
    expected[1] = -1;
    EXPECT_EQ(order, expected) << "what one object puts off keeps its order, and the objects keep theirs";
    EXPECT_TRUE(std::ranges::all_of(probes, [](const Probe* probe) { return probe->elapsed == 1; }));
}

TEST_F(ObjectPassTest, ARestingObjectIsPassedOverUntilItWakes) {
    const std::vector<Ref<Probe>> probes = addProbes(3);
    pass.setResting(*probes[1], true);
    pass.run(1);
    EXPECT_EQ(probes[0]->elapsed, 1);
    EXPECT_EQ(probes[1]->elapsed, 0);

    probes[0]->onUpdate = [&] { pass.setResting(*probes[2], true); };
    pass.run(1);
    // The first two passes updated it; the second one did so although probe 0 put it to rest
    // during that pass.
    EXPECT_EQ(probes[2]->elapsed, 2) << "a change on a worker holds from the next pass";
    pass.run(1);
    EXPECT_EQ(probes[2]->elapsed, 2);

    pass.setResting(*probes[1], false);
    pass.remove(*probes[2]);
    pass.add(*probes[2]);
    // Without this, probe 0 would put probe 2 to rest again during the next pass.
    probes[0]->onUpdate = nullptr;
    pass.run(1);
    EXPECT_EQ(probes[1]->elapsed, 1);
    EXPECT_EQ(probes[2]->elapsed, 3) << "a removal forgets the rest";
    EXPECT_FALSE(pass.isResting(*probes[2]));
}

TEST_F(ObjectPassTest, AnObjectRestedUntilATimeWakesAtTheFirstPassFromIt) {
    // Time moves only by the advances below, which makes the exact millisecond testable.
    Clock::drive(1'000'000'000'000'000);
    const std::vector<Ref<Probe>> probes = addProbes(2);
    const std::int64_t now = currentTimeMillis();
    pass.restUntil(*probes[0], now + 100);
    pass.restUntil(*probes[1], now + 50);
    pass.restUntil(*probes[1], now + 200);
    // 99 ms is one short of probe 0's time and already past the 50 that probe 1 was given first.
    Clock::advance(std::chrono::milliseconds(99));
    pass.run(1);
    EXPECT_EQ(probes[0]->elapsed, 0);
    Clock::advance(std::chrono::milliseconds(1));
    pass.run(1);
    EXPECT_EQ(probes[0]->elapsed, 1);
    EXPECT_EQ(probes[1]->elapsed, 0) << "a later rest replaces the earlier time";
    Clock::advance(std::chrono::milliseconds(100));
    pass.run(1);
    EXPECT_EQ(probes[1]->elapsed, 1);

    pass.restUntil(*probes[0], now + 1'000);
    // Ends the rest early while its time, now + 1000, still lies ahead. The pass that follows
    // brings probe 0 to 3.
    pass.setResting(*probes[0], false);
    pass.run(1);
    pass.setResting(*probes[0], true);
    // Now at now + 1200, past the abandoned time. The new rest has no end, so the old time must
    // not wake the object.
    Clock::advance(std::chrono::seconds(1));
    pass.run(1);
    EXPECT_EQ(probes[0]->elapsed, 3) << "the alarm of a rest that has ended rings for nothing";
    EXPECT_TRUE(pass.isResting(*probes[0]));
}

TEST_F(ObjectPassTest, SlowObjectsDoNotWaitForEachOther) {
    std::latch allInside(3);
    const std::vector<Ref<Probe>> probes = addProbes(3);
    for (Probe* probe : probes) {
        // Each object waits inside its update until all three are there. If one worker had to run
        // two of them in turn, the pass would never end.
        probe->onUpdate = [&] { allInside.arrive_and_wait(); };
    }
    pass.run(1);
    EXPECT_TRUE(allInside.try_wait());
}

TEST_F(ObjectPassTest, ChangesDuringAPassHoldFromTheNext) {
    const std::vector<Ref<Probe>> probes = addProbes(3);
    const Ref<Probe> late = make<Probe>();
    probes[0]->onUpdate = [&] {
        pass.remove(*probes[1]);
        pass.remove(*probes[2]);
        // Removed and added again within one pass, the object stays registered and misses no
        // update.
        pass.add(*probes[2]);
        pass.add(*late);
    };
    pass.run(1);
    // The hook runs again, so this pass also removes an object that is no longer registered and
    // adds one that already is.
    pass.run(1);
    EXPECT_EQ(probes[1]->elapsed, 1);
    EXPECT_EQ(probes[2]->elapsed, 2);
    EXPECT_EQ(late->elapsed, 1);
}

TEST_F(ObjectPassTest, ObjectsThatGoUnannouncedAreSkippedAndTheirAddressesServeAgain) {
    // Only the last reference is kept; the other 99 objects go without having been removed from
    // the pass.
    const Ref<Probe> survivor = addProbes(100).back();
    // Gives the memory back now, so that the newcomers may be placed where the old objects were
    // and must not be taken for them.
    Object::freeReleased();
    const std::vector<Ref<Probe>> newcomers = addProbes(50);
    pass.run(1);
    pass.remove(*newcomers[7]);
    pass.run(1);

    // The survivor and 49 newcomers; the objects that went are not counted.
    EXPECT_EQ(pass.size(), 50u);
    EXPECT_EQ(survivor->elapsed, 2);
    for (const Probe* probe : newcomers) {
        EXPECT_EQ(probe->elapsed, probe == newcomers[7] ? 1 : 2);
    }
}

}  // namespace
}  // namespace kyv
