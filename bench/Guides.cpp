#include <array>
#include <cstdlib>
#include <new>

#include "bench/Figure.h"
#include "tests/support/game/Journey.h"
#include "views/guides/GuideNode.h"
#include "views/guides/GuideSystemController.h"
#include "views/guides/NoviceGuideMgr.h"

namespace bench {
namespace {

/// Allocations on this thread while counting is on; other threads' do not count.
thread_local bool counting = false;
thread_local long allocations = 0;

}  // namespace
}  // namespace bench

void* operator new(std::size_t size) {
    if (bench::counting) {
        ++bench::allocations;
    }
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

namespace bench {
namespace {

using namespace kyv;

class GuideFigure : public Journey {};

TEST_F(GuideFigure, guide_wait) {
    constexpr int kFrames = 600;
    constexpr int kSettleFrames = 30;
    enterFarm();
    NoviceGuideMgr& tutorials = *NoviceGuideMgr::getInstance();
    tutorials.setStageId(1);
    step();
    tap("panel_bg");
    step();
    ASSERT_EQ(tutorials.step(), 1);
    ASSERT_EQ(tutorials.maskCount(), 2);

    // Three context guides wait beside it: for a full basin, for the bench's screen and for the bench's recipe.
    GuideSystemController& guides = *GuideSystemController::getInstance();
    ASSERT_TRUE(waitUntil([&] { return guides.enabled; }));
    constexpr std::array kWaitingGuides{3, 9, 10};
    for (const int guideId : kWaitingGuides) {
        guides.guideChecker(guideId, true);
    }
    step(kSettleFrames);
    std::vector<GuideNode*> waiting;
    std::vector<int> steps;
    for (const int guideId : kWaitingGuides) {
        GuideNode* guide = guides.runningGuide(guideId);
        ASSERT_NE(guide, nullptr) << guideId;
        waiting.push_back(guide);
        steps.push_back(guide->step);
    }

    // What the waiting tutorial and guides do in each frame, by themselves, so that the rest of the frame neither
    // counts nor blurs the time.
    const auto wait = [&] {
        for (int frame = 0; frame < kFrames; ++frame) {
            tutorials.update(0);
            for (GuideNode* guide : waiting) {
                guide->update(0);
            }
        }
    };
    counting = true;
    wait();
    counting = false;
    const long made = allocations;
    const double millis = medianMillis(9, wait) / kFrames;
    step(kFrames);
    EXPECT_EQ(tutorials.step(), 1);
    for (std::size_t index = 0; index < kWaitingGuides.size(); ++index) {
        const GuideNode* guide = guides.runningGuide(kWaitingGuides[index]);
        ASSERT_NE(guide, nullptr) << kWaitingGuides[index];
        EXPECT_EQ(guide->step, steps[index]) << "guide " << kWaitingGuides[index] << " waits still";
    }
    report("guide-wait", millis, Bound::AtMost, 0.1, "ms",
           fmt::format("{:.3f} µs a frame while tutorial 1 waits with two masks and guides 3, 9 and 10 wait; {} "
                       "allocations in {} frames",
                       millis * 1000, made, kFrames));
    EXPECT_EQ(made, 0);
}

}  // namespace
}  // namespace bench
