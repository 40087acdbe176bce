#include "bench/Figure.h"
#include "engine/io/Files.h"
#include "engine/render/TextLayout.h"
#include "engine/scene/Stage.h"
#include "foundation/Utilities.h"
#include "foundation/events/EventMgr.h"
#include "foundation/labels/PLabel.h"
#include "systems/crafting/CraftManager.h"
#include "tests/support/game/Journey.h"
#include "views/crafting/MakeaccelateView.h"
#include "views/crafting/NpcCraftView.h"

namespace bench {
namespace {

using namespace kyv;

constexpr int kBox = 40;
constexpr int kSmith = 5;
constexpr int kCopperPick = 71;
constexpr int kFirstTask = 1000;

class JobsFigure : public Journey {
protected:
    void frame(float dt) override {
        Journey::frame(dt);
        Stage::get().compose();
    }

    /// Jobs of the craft model alone, half of them done; the server knows nothing of them.
    static void addJobs(int count) {
        for (int job = 0; job < count; ++job) {
            const std::int64_t started = currentTimeMillis() - (job % 2 ? 0 : 3'600'000);
            CraftManager::instance->addQueue(kBox, 1 + job % 3, started, kFirstTask + job, 0, 0, 0);
        }
        CraftManager::instance->update();
    }

    /// Texts laid out and files read in so many frames with what is open, beyond the one time left that changes
    /// once a second. The jobs' times end on whole seconds from when they were added, so the frames are counted from
    /// half a second past one of its changes: from the change itself, whether it fell inside or before the frames
    /// would hang on a fraction of a millisecond of the clock, which moves with the frames that the start took.
    double idleWork(int frames) {
        const auto work = [] { return TextLayout::layoutCount() + PLabel::layoutCount() + files::readCount(); };
        runFor(1.5f);
        const std::size_t before = work();
        step(frames);
        return static_cast<double>(work() - before) - frames / 60;
    }
};

TEST_F(JobsFigure, job_list) {
    enterFarm();
    addJobs(30);
    tap("Image_jindu");
    const double millis = medianMillis(300, [] {
        // What the confirmation of a collect brings about.
        postEvent(GameCustomEvent::UPDATE_GETITEM_VIEW);
        EventMgr::getInstance()->processEvent();
        Stage::get().compose();
    });
    report("job-list", millis, Bound::AtMost, 1000.0 / 60 / 4, "ms",
           fmt::format("30 jobs listed again after a collect, and drawn; {} vertices with the farm",
                       Stage::get().statistics().vertices));
}

TEST_F(JobsFigure, idle_work_with_jobs_open) {
    constexpr int kFrames = 600;
    enterFarm();
    addJobs(2);
    CraftManager::instance->getCraftQueueByTaskId(kFirstTask + 1)->endTime += 3'600'000;
    auto& speedUp = *views().showView<MakeaccelateView>(UINAME::Makeaccelate);
    speedUp.getData(CraftManager::instance->getCraftQueueByTaskId(kFirstTask + 1));
    speedUp.initdata();
    const double withSpeedUp = idleWork(kFrames);
    views().hideView(UINAME::Makeaccelate);

    // The smith's first recipe runs, so the workshop's step tells its time left.
    CraftManager::instance->addQueue(kCopperPick, 1, currentTimeMillis(), kFirstTask + 100, 0, 0, 0);
    views().showView<NpcCraftView>(UINAME::NpcCraft)->initData(kSmith);
    const double withWorkshop = idleWork(kFrames);
    report("idle-work", std::max(withSpeedUp, withWorkshop), Bound::AtMost, 0, "texts laid out and files read",
           fmt::format("in {} frames with the speed-up and with the workshop open, beyond the time left, which "
                       "changes once a second",
                       kFrames));
}

}  // namespace
}  // namespace bench
