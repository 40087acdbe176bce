#include <array>
#include <cstdlib>
#include <new>

#include "bench/Figure.h"
#include "foundation/events/EventMgr.h"
#include "tests/support/game/Journey.h"
#include "views/guides/GuideNode.h"
#include "views/guides/GuideSystemController.h"
#include "views/guides/NoviceGuideMgr.h"
#include "views/mines/MineCommonView.h"
#include "world/mines/MineSystemController.h"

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

TEST_F(GuideFigure, guide_tip) {
    constexpr int kFrames = 600;
    constexpr int kSettleFrames = 30;
    constexpr int kMineTip = 26;
    enterFarm();
    // Two screens, the mine's lift and a layer's notice over it, with the HUD around them.
    MineSystemController& mines = *MineSystemController::getInstance();
    mines.archiveLevel = 5;
    mines.rewardIds = {29001, 29003, 29004};
    views().showView(UINAME::MineLift);
    postEvent(GameCustomEvent::MINE_DATA_CALLBACK);
    EventMgr::getInstance()->processEvent();
    auto& notice = *views().showView<MineCommonView>(UINAME::MineCommon);
    notice.setTitle("第5矿洞");
    notice.setContent("", "进入", 1, true);
    notice.setReward();

    // A tip guide says its text over them and waits for its pause, which frames of no time never end.
    GuideSystemController& guides = *GuideSystemController::getInstance();
    ASSERT_TRUE(waitUntil([&] { return guides.enabled; }));
    guides.guideChecker(kMineTip, true);
    step(kSettleFrames);
    GuideNode* guide = guides.runningGuide(kMineTip);
    ASSERT_NE(guide, nullptr);
    const Node* tip = guide->textBubble.get();
    ASSERT_NE(tip, nullptr);
    const Vec2 placed = tip->position();
    const int waitingStep = guide->step;

    const auto wait = [&] {
        for (int frame = 0; frame < kFrames; ++frame) {
            guide->update(0);
        }
    };
    counting = true;
    wait();
    counting = false;
    const long made = allocations;
    const double millis = medianMillis(9, wait) / kFrames;
    EXPECT_EQ(guide->step, waitingStep);
    EXPECT_EQ(tip->position(), placed) << "the tip stays where it stood";
    report("guide-tip", millis, Bound::AtMost, 0.1, "ms",
           fmt::format("{:.3f} µs a frame while a guide's tip shows over the mine's lift and a layer's notice; {} "
                       "allocations in {} frames",
                       millis * 1000, made, kFrames));
    EXPECT_EQ(made, 0);
}

}  // namespace
}  // namespace bench
