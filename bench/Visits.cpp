#include "bench/Figure.h"
#include "engine/io/Files.h"
#include "engine/render/TextLayout.h"
#include "engine/scene/Stage.h"
#include "foundation/Utilities.h"
#include "foundation/labels/PLabel.h"
#include "systems/visits/VisitSystem.h"
#include "tests/support/game/Journey.h"
#include "views/social/PierVisitView.h"
#include "views/social/TalkView.h"
#include "views/social/VisitProgressView.h"

namespace bench {
namespace {

using namespace kyv;

class VisitsFigure : public Journey {
protected:
    void frame(float dt) override {
        Journey::frame(dt);
        Stage::get().compose();
    }
};

// The pier's header is written every frame and the progress panel's bars are set every frame, beside the chat: none
// may lay out a text again while what it says stays the same.
TEST_F(VisitsFigure, idle_work_with_the_pier_and_the_chat_open) {
    constexpr int kFrames = 600;
    const auto work = [] { return TextLayout::layoutCount() + PLabel::layoutCount() + files::readCount(); };
    enterFarm();
    VisitSystem::instance->addTask(
        {.id = 1, .startTime = currentTimeMillis(), .distance = 600, .cardId = 1, .targetUid = 99, .username = "邻居"});
    auto& progress = *views().showView<VisitProgressView>(UINAME::VisitProgress);
    progress.initData();
    auto& pier = *views().showView<PierVisitView>(UINAME::PierVisit);
    pier.getBuildId(22071, VisitSystem::instance->getDock());
    pier.initData();
    auto& chat = *views().showView<TalkView>(UINAME::Talk);
    chat.setTalkId({.uid = 101, .username = "林小溪"});
    runFor(1);
    const std::size_t before = work();
    step(kFrames);
    report("idle-work", static_cast<double>(work() - before), Bound::AtMost, 0, "texts laid out and files read",
           fmt::format("in {} frames with the pier, a visit's progress and the chat open", kFrames));
}

}  // namespace
}  // namespace bench
