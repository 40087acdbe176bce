#include <malloc.h>

#include "actors/player/Player.h"
#include "bench/BareGl.h"
#include "bench/Figure.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Stage.h"
#include "tests/support/game/Journey.h"

namespace bench {
namespace {

using namespace kyv;

class FarmFigure : public Journey {
protected:
    /// Times the game's own work in each frame: all but rasterising, and the waiting for the server.
    void frame(float dt) override {
        const double millis = millisOf([&] {
            GameTest::frame(dt);
            Stage::get().compose();
        });
        *longestNow = std::max(*longestNow, millis);
        ++frames;
        waitForOtherThreads();
    }

    double longest = 0;
    int frames = 0;
    /// Where the frames' longest is kept: `longest`, or that of a floor.
    double* longestNow = &longest;
};

double heapMebibytes() {
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd) / (1 << 20);
}

TEST_F(FarmFigure, farm_frame) {
    constexpr Size kTile{kTileSize, kTileSize};
    BareGl bare;
    enterFarm();
    const Ref<SpriteFrame> tile = frames::get("land_0");
    std::vector<Vec2> sprites(200);
    std::ranges::generate(sprites, [] {
        return Vec2{Random::shared().below(1920 - kTileSize), Random::shared().below(1080 - kTileSize)};
    });

    const Pair millis = medianMillis(
        120, [&] { Stage::get().tick(Stage::kFrameTime, [&] { bare.drawStage(); }); },
        [&] {
            for (int index = 0; index < 2 * 15 * 9; ++index) {
                bare.addQuad({Vec2{index % 15, index / 15 % 9} * kTileSize, kTile}, tile->uv());
            }
            for (const Vec2 corner : sprites) {
                bare.addQuad({corner, kTile}, tile->uv());
            }
            bare.drawQuads(*tile->texture);
        });
    report("farm-frame", millis.first / millis.second, Bound::AtMost, 1.05, "x",
           fmt::format("{:.1f} ms for the farm with the HUD, {:.1f} ms bare", millis.first, millis.second));
}

TEST_F(FarmFigure, leak) {
    log::setObserver(nullptr);  // The harness would keep every line.
    enterFarm();
    double afterFifth = 0;
    for (int reconnect = 1; reconnect <= 50; ++reconnect) {
        logInAgain();
        afterFifth = reconnect == 5 ? heapMebibytes() : afterFifth;
    }
    report(
        "leak", 100 * (heapMebibytes() / afterFifth - 1), Bound::AtMost, 5, "%",
        fmt::format("{:.1f} MiB of heap after the 5th reconnect, {:.1f} after the 50th", afterFifth, heapMebibytes()));
}

TEST_F(FarmFigure, hitch) {
    struct Stop {
        int mapId, col, row;
    };
    enterFarm();
    longest = 0;
    frames = 0;
    // The floor: as many frames of standing still where each leg ends, taken in turns with the legs, so that a busy
    // machine's longest pause falls on both alike. A hitch is what a change of map adds to the longest frame.
    double standing = 0;
    int walked = 0;
    // Into the house, across the farm to the meadow, up to the town, and back.
    for (const Stop stop : {Stop{101, 7, 7}, {5, 52, 16}, {6, 8, 25}, {5, 20, 25}, {7, 35, 30}, {5, 52, 16}}) {
        const auto hasArrived = [&] {
            return game().getCurrentMapId() == stop.mapId &&
                   Player::instance->pos.distanceTo(Vec2{stop.col + 0.5f, stop.row + 0.5f} * kTileSize) < 2 * kTileSize;
        };
        const int before = frames;
        ASSERT_TRUE(Player::instance->setCompassTarget(stop.mapId, stop.col, stop.row, false, false, false));
        ASSERT_TRUE(waitUntil(hasArrived, 10'000)) << "on the way to map " << stop.mapId;
        runFor(1);
        const int leg = frames - before;
        walked += leg;
        longestNow = &standing;
        step(leg);
        longestNow = &longest;
    }
    report("hitch", longest - standing, Bound::AtMost, 10, "ms",
           fmt::format("the longest of {} frames, {:.2f} ms, against {:.2f} ms standing still as long", walked, longest,
                       standing));
}

}  // namespace
}  // namespace bench
