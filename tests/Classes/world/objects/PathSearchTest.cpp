#include "world/objects/PathSearch.h"

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "tests/support/Harness.h"

namespace kyv {
namespace {

using namespace std::chrono_literals;

class PathSearches : public test::Harness {
protected:
    /// Steps the frames until every search has posted its outcome, and the posted outcomes have run.
    void settle() {
        ASSERT_TRUE(waitInRealTime([] { return PathSearch::running() == 0; }));
        step();
    }
};

TEST_F(PathSearches, searchesOneAfterAnotherShareAThread) {
    int outcomes = 0;
    const int before = PathSearch::threads();
    for (int round = 0; round < 20; ++round) {
        auto search = std::make_unique<PathSearch>(
            [&](const std::atomic<bool>&) -> PathSearch::Outcome { return [&] { ++outcomes; }; });
        settle();
        search.reset();
    }
    EXPECT_EQ(outcomes, 20);
    EXPECT_LE(PathSearch::threads(), std::max(before, 1));
}

TEST_F(PathSearches, searchesSideBySideRunAtOnce) {
    // Each waits until all have begun, which only searches on threads of their own can do.
    constexpr int kCount = 3;
    std::atomic<int> begun = 0;
    std::atomic<int> outcomes = 0;
    std::vector<std::unique_ptr<PathSearch>> searches;
    for (int i = 0; i < kCount; ++i) {
        searches.push_back(std::make_unique<PathSearch>([&](const std::atomic<bool>& cancelled) -> PathSearch::Outcome {
            ++begun;
            const auto giveUp = std::chrono::steady_clock::now() + 30s;
            while (begun < kCount && !cancelled && std::chrono::steady_clock::now() < giveUp) {
                std::this_thread::yield();
            }
            return [&] { ++outcomes; };
        }));
    }
    settle();
    EXPECT_EQ(begun, kCount);
    EXPECT_EQ(outcomes, kCount);
}

TEST_F(PathSearches, anEndedSearchAppliesNoOutcomeAndIsWaitedFor) {
    std::atomic<bool> started = false;
    std::atomic<bool> finished = false;
    bool applied = false;
    auto search = std::make_unique<PathSearch>([&](const std::atomic<bool>& cancelled) -> PathSearch::Outcome {
        started = true;
        while (!cancelled) {
            std::this_thread::yield();
        }
        std::this_thread::sleep_for(20ms);
        finished = true;
        return [&] { applied = true; };
    });
    ASSERT_TRUE(waitInRealTime([&] { return started.load(); }));
    search.reset();
    // What the search reads (its mover, its map) may go as soon as the search has.
    EXPECT_TRUE(finished);
    settle();
    EXPECT_FALSE(applied);
}

}  // namespace
}  // namespace kyv
