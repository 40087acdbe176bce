#pragma once

#include "foundation/Common.h"

namespace kyv {

/// Constants and small services of the interface. Main thread.
struct Global {
    // Local orders of the three interface layers.
    static constexpr int _uiDownLayer = 100;
    static constexpr int _uiLayer = 200;
    static constexpr int _uiUpLayer = 400;
    /// Cells of a backpack strip.
    static constexpr int _bagMaxNum = 99;

    /// Saves "ScreenShot.png" in the writable folder and shows it small.
    static void renderScreenShot();
    static float getDistance(Vec2 a, Vec2 b);
};

}  // namespace kyv
