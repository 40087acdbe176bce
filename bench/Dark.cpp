#include "actors/player/Player.h"
#include "actors/player/Reach.h"
#include "bench/BareGl.h"
#include "bench/Figure.h"
#include "engine/scene/Stage.h"
#include "tests/support/game/Journey.h"
#include "world/GameMap.h"
#include "world/mines/LightSystemController.h"

namespace bench {
namespace {

using namespace kyv;

class DarkFigure : public Journey {};

/// The darkness costs one pass of its shader over the screen, however large the map below it.
TEST_F(DarkFigure, dark_frame) {
    constexpr int kLitLamp = 49003;
    constexpr int kFireStarter = 68001;
    BareGl bare;
    // The farm: 128 × 128 cells, with the HUD over it.
    enterFarm();
    GameMap& map = *game().currentMap;
    ASSERT_GE(std::min(map.width, map.height), 40);
    const MapCell avatar = reach::cellAt(Player::instance->pos);
    for (int lamp = 0; lamp < LightSystemController::kMaxLamps; ++lamp) {
        map.spawnLightEffect(avatar.col - 6 + 2 * lamp, avatar.row - 2 - lamp % 2, kLitLamp, 9001 + lamp);
    }
    LightSystemController& light = *LightSystemController::getInstance();
    light.createDrakLayer();
    light.usePlayerFire(kFireStarter);
    ASSERT_TRUE(light.darkLayer);
    ASSERT_TRUE(light.torchOn);
    Sprite& darkness = *light.darkLayer;

    const auto frameWith = [&](bool dark) {
        return [&, dark] {
            darkness.setVisible(dark);
            Stage::get().tick(Stage::kFrameTime, [&] { bare.drawStage(); });
        };
    };
    const Pair millis = medianMillis(120, frameWith(true), frameWith(false));
    report("dark-frame", millis.first / millis.second, Bound::AtMost, 1.25, "x",
           fmt::format("{:.1f} ms for the farm with six lamps, the torch and the HUD under the darkness, {:.1f} ms "
                       "without it",
                       millis.first, millis.second));
}

}  // namespace
}  // namespace bench
