/*
 * Compares ten thousand moving sprites drawn through the scene graph with the same quads drawn
 * without it, and reports the ratio of the two median times. Both jobs take their places from one
 * function and use one texture, so they differ in the way there and not in the picture.
 */
#include "bench/BareGl.h"
#include "bench/Figure.h"
#include "engine/core/Random.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Stage.h"
#include "tests/support/Harness.h"

namespace bench {
namespace {

using namespace engine;
using EngineFigure = test::Harness;

TEST_F(EngineFigure, sprites) {
    constexpr int kCount = 10'000;
    constexpr int kSide = 16;
    BareGl bare;
    const Ref<SpriteFrame> frame = make<SpriteFrame>(Texture::fromBitmap(Bitmap(kSide, kSide, {200, 120, 60})));

    std::vector<Sprite*> sprites;
    std::vector<Vec2> homes;
    for (int i = 0; i < kCount; ++i) {
        sprites.push_back(&scene().add<Sprite>(frame));
        homes.emplace_back(Random::shared().uniform(40, 1880), Random::shared().uniform(40, 1040));
    }
    int frameNumber = 0;
    // Each sprite drifts around its home by up to 31 across and 15 down: in frame 30, sprite 5
    // stands 3 to the right and 3 down.
    const auto placeOf = [&](int i) { return homes[i] + Vec2{(frameNumber + i) % 32, (frameNumber + i) % 16}; };

    const Pair millis = medianMillis(
        60,
        [&] {
            // Only this job moves the number on; the other follows it in the same turn and so
            // draws the same places.
            ++frameNumber;
            for (int i = 0; i < kCount; ++i) {
                sprites[i]->setPosition(placeOf(i));
            }
            Stage::get().tick(Stage::kFrameTime, [&] { bare.drawStage(); });
        },
        [&] {
            for (int i = 0; i < kCount; ++i) {
                // Goes from the middle to the corner: a place at (100, 100) puts the quad of 16 at
                // (92, 92).
                bare.addQuad({placeOf(i) - frame->size.center(), frame->size}, {0, 0, 1, 1});
            }
            bare.drawQuads(*frame->texture);
        });
    report("sprites", millis.first / millis.second, Bound::AtMost, 1.05, "x",
           fmt::format("{:.1f} ms through the scene graph, {:.1f} ms bare", millis.first, millis.second));
}

}  // namespace
}  // namespace bench
