#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace kyv {

/// What the rain replay needs to know of the weather. Times are in ms.
struct RainHistory {
    int64_t anchor = 0;  ///< When the weather calendar began; 0 when it has not.
    bool anchorIsToday = false;
    bool rainingNow = false;
    std::function<bool(int64_t dayStart)> rainedOn;
};

/// How far a crop has grown and whether it is watered: the rules, without the picture. Times are in ms.
struct CropGrowth {
    std::vector<int> thresholds;  ///< Entry i is the growth at which stage i is left.
    int lastStage = 0;
    int stage = 0;
    int64_t growth = 0;
    bool watered = false;
    int64_t wateredAt = 0;
    int64_t sinceWatered = 0;

    bool isRipe() const { return stage >= lastStage; }
    void water(int64_t time);
    void dry();

    /// Passes the stages that the watering has earned: one, or any number beside a waterwheel. Reaching a stage uses
    /// the water up. True when a stage was passed.
    bool advance(bool besideWaterwheel);

    /// Steps a harvested regrowing crop back to the stage before the last.
    void regrow();

    /// Credits the first rainy day since the crop was last watered or sown. True when the crop is left with a
    /// watering that is still running.
    bool replayRain(int64_t sowTime, int64_t now, const RainHistory& history);
};

}  // namespace kyv
