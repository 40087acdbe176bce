/*
 * Measures the farm's screen in counts instead of times: the most draw calls in one frame of a
 * walk, and the texts laid out and files read while nothing is asked of the game. The fixture
 * composes the stage after each frame, which brings its statistics up to date.
 */
#include "bench/Figure.h"
#include "engine/io/Files.h"
#include "engine/render/TextLayout.h"
#include "engine/scene/Stage.h"
#include "foundation/labels/PLabel.h"
#include "tests/support/game/Journey.h"
#include "views/hud/MainView.h"

namespace bench {
namespace {

using namespace kyv;

class HudFigure : public Journey {
protected:
    void frame(float dt) override {
        Journey::frame(dt);
        Stage::get().compose();
        mostDrawCalls = std::max(mostDrawCalls, Stage::get().statistics().drawCalls);
    }

    void select(const std::string& tab, int itemId) {
        tap(*MainGame::hud()->scrolltoQuickBagByItemType(tab, itemId, false, true).cell);
    }

    int mostDrawCalls = 0;
};

TEST_F(HudFigure, draw_calls) {
    enterFarm();
    // Forgets any maximum gathered on the way into the farm, which is no part of the walk.
    mostDrawCalls = 0;
    // Round the yard, with the items that add most to the HUD and to the ground.
    for (const auto& [tab, itemId] : {std::pair{"工具", 4001}, {"道具", 8006}}) {
        select(tab, itemId);
        for (const Key key : {Key::Right, Key::Down, Key::Left, Key::Up}) {
            pressKey(key, 60);
        }
    }
    report("draw-calls", mostDrawCalls, Bound::AtMost, 60, "calls", "the worst frame of a walk on the farm");
}

TEST_F(HudFigure, idle_work) {
    constexpr int kFrames = 600;
    // Running totals, so only the difference between two readings means anything.
    const auto work = [] { return TextLayout::layoutCount() + PLabel::layoutCount() + files::readCount(); };
    enterFarm();
    select("工具", 2001);
    // Lets the work that the selection sets off finish before the first reading; with a limit of
    // 0, a single late layout would be a miss.
    runFor(1);
    const std::size_t before = work();
    step(kFrames);
    report("idle-work", static_cast<double>(work() - before), Bound::AtMost, 0, "texts laid out and files read",
           fmt::format("in {} frames on the farm", kFrames));
}

}  // namespace
}  // namespace bench
