#include "actors/npc/ScriptSystem.h"
#include "bench/Figure.h"
#include "engine/scene/Stage.h"
#include "tests/support/game/Journey.h"
#include "views/townsfolk/NewTalkToNpcView.h"

namespace bench {
namespace {

using namespace kyv;

constexpr int kScript = 99001;
constexpr int kLines = 20;
constexpr int kOpenings = 5;

class TalkFigure : public Journey {
protected:
    /// Times the game's own work in each frame, as the farm's hitch does.
    void frame(float dt) override {
        const double millis = millisOf([&] {
            GameTest::frame(dt);
            Stage::get().compose();
        });
        longest = timing ? std::max(longest, millis) : longest;
        frames += timing ? 1 : 0;
        waitForOtherThreads();
    }

    /// Twenty lines in turn of the player's card and of the seed seller, each a new bubble.
    static void addScript() {
        Json lines = Json::array();
        for (int line = 0; line < kLines; ++line) {
            const bool card = line % 2 == 0;
            lines.push(
                Json::object({{"side", card ? 0 : 1},
                              {"chrId", 1},
                              {"end", line == kLines - 1},
                              {"message", fmt::format("第{}句：今儿地里的活儿可真不少，歇会儿再说吧。", line + 1)}}));
        }
        Json script = Json::array();
        script.push(Json::object({{"scriptId", kScript}, {"message", std::move(lines)}}));
        ScriptSystem::instance->loadJson(script);
    }

    bool timing = false;
    double longest = 0;
    int frames = 0;
};

TEST_F(TalkFigure, talk_hitch) {
    enterFarm();
    addScript();
    timing = true;
    // Each opening loads the portraits again: the screen frees their pictures when it closes.
    for (int opening = 0; opening < kOpenings; ++opening) {
        views().showView<NewTalkToNpcView>(UINAME::NewTalkToNpc)->loadScript(kScript);
        for (int line = 0; line < kLines && isOpen(UINAME::NewTalkToNpc); ++line) {
            runFor(0.5f);
            tap(Vec2{960, 1000});
        }
        ASSERT_FALSE(isOpen(UINAME::NewTalkToNpc));
        runFor(0.5f);
    }
    report("talk-hitch", longest, Bound::AtMost, 16, "ms",
           fmt::format("the longest of {} frames, {} talks of {} lines", frames, kOpenings, kLines));
}

}  // namespace
}  // namespace bench
