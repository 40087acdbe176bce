/*
 * Drives a CropGrowth directly, with no map, frames or clock, so that its arithmetic can be
 * checked to the millisecond. The helpers build a crop from its stage thresholds and a rain record
 * counted in days before a fixed midnight. Each test then sets the crop's fields, moves it with
 * water, advance, regrow or replayRain, and reads stage, growth and watering back.
 */
#include "world/objects/farming/CropGrowth.h"

#include <set>

#include <gtest/gtest.h>

#include "actors/weather/WeatherCalendar.h"

namespace kyv {
namespace {

// Thresholds are ints in milliseconds, so the largest used here, 100 hours or 360'000'000, fits,
// while 600 hours would overflow.
constexpr int kHour = 3'600'000;
constexpr std::int64_t kToday = 20'000 * kDayMillis;
constexpr std::int64_t kNoon = kToday + 12 * kHour;

constexpr std::int64_t daysAgo(int days, int hour) { return kToday - days * kDayMillis + std::int64_t{hour} * kHour; }

CropGrowth cropWith(std::vector<int> thresholds) {
    CropGrowth crop;
    // Taken before the move below, after which the vector's size can no longer be relied on.
    crop.lastStage = static_cast<int>(thresholds.size());
    crop.thresholds = std::move(thresholds);
    return crop;
}

RainHistory rainOn(const std::set<int>& days) {
    // The set is captured by copy because the history outlives the argument it was made from. The
    // division drops part days, so only a midnight names its own day: 05:00 yesterday would give
    // 19 / 24 = 0, today.
    return {daysAgo(30, 5), false, days.contains(0),
            [days](std::int64_t day) { return days.contains(static_cast<int>((kToday - day) / kDayMillis)); }};
}

TEST(CropGrowth, OneWateringPassesOneStageUnlessAWaterwheelIsNear) {
    for (const bool waterwheel : {false, true}) {
        CropGrowth crop = cropWith({100, 300, 600});
        crop.water(1);
        crop.sinceWatered = 100;
        EXPECT_FALSE(crop.advance(waterwheel));
        crop.sinceWatered = 450;
        EXPECT_TRUE(crop.advance(waterwheel));
        // 450 lies past 100 and 300 but short of 600. Growth ends on the threshold passed, not on
        // 450, so the surplus is lost.
        EXPECT_EQ(crop.stage, waterwheel ? 2 : 1);
        EXPECT_EQ(crop.growth, waterwheel ? 300 : 100);
        EXPECT_FALSE(crop.watered);
        EXPECT_FALSE(crop.advance(waterwheel));
    }
}

TEST(CropGrowth, AHarvestedCropHasToGrowItsLastStageAgain) {
    CropGrowth crop = cropWith({100, 300, 350});
    crop.stage = 3;
    crop.regrow();
    EXPECT_EQ(crop.stage, 2);
    // Regrowing put growth back to 300, the threshold of stage 2, so 50 only meets 350 and 51
    // passes it.
    crop.sinceWatered = 50;
    EXPECT_FALSE(crop.advance(false));
    crop.sinceWatered = 51;
    EXPECT_TRUE(crop.advance(false));
    EXPECT_TRUE(crop.isRipe());

    CropGrowth single = cropWith({80});
    single.stage = 1;
    single.growth = 80;
    single.regrow();
    EXPECT_EQ(single.stage, 0);
    EXPECT_EQ(single.growth, 0);
}

TEST(CropGrowth, RainThatFellWhileThePlayerWasAwayIsCredited) {
    struct Case {
        const char* what;
        std::int64_t sown;
        std::set<int> rainyDays;
        int stage;
        int growthHours;
    };
    // The crop is at stage 2 with 21 hours of growth, and is not watered.
    const Case cases[] = {
        {"no rain", daysAgo(3, 0), {}, 2, 21},
        {"rain before it was sown", daysAgo(3, 0), {4}, 2, 21},
        {"a whole rainy day", daysAgo(3, 0), {1}, 4, 40},
        {"only the first rainy day counts", daysAgo(3, 0), {2, 1, 0}, 4, 40},
        {"sown late on the rainy day", daysAgo(3, 14), {3}, 3, 30},
        {"too little rain for a stage", daysAgo(3, 20), {3}, 2, 21},
        {"raining since midnight", daysAgo(3, 0), {0}, 3, 30},
        {"sown before the calendar began", daysAgo(40, 20), {35, 29}, 4, 40},
        {"rain on the calendar's first day", daysAgo(40, 0), {30}, 2, 21},
    };
    // From 21 hours, a whole rainy day gives 45 and passes 30 and 40; rain from 14:00 gives 31 and
    // passes 30; rain from 20:00 gives 25, passes nothing, and growth stays at 21.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CropGrowth crop = cropWith({10 * kHour, 20 * kHour, 30 * kHour, 40 * kHour, 100 * kHour});
        crop.stage = 2;
        crop.growth = 21 * kHour;
        crop.replayRain(c.sown, kNoon, rainOn(c.rainyDays));
        EXPECT_EQ(crop.stage, c.stage);
        EXPECT_EQ(crop.growth, c.growthHours * kHour);
    }
}

TEST(CropGrowth, NoRainIsCreditedBeforeTheCalendarRuns) {
    for (const bool beganToday : {false, true}) {
        RainHistory history = rainOn({0, 1, 2});
        history.anchor = beganToday ? kToday : 0;
        history.anchorIsToday = beganToday;
        CropGrowth crop = cropWith({kHour});
        EXPECT_FALSE(crop.replayRain(daysAgo(3, 0), kNoon, history));
        EXPECT_EQ(crop.stage, 0);
    }
}

TEST(CropGrowth, AWateringOutlastsADryLoginAndEndsWhenRainRipensTheCrop) {
    CropGrowth crop = cropWith({5 * kHour, 8 * kHour});
    crop.water(kNoon - kHour);
    EXPECT_TRUE(crop.replayRain(daysAgo(3, 0), kNoon, rainOn({})));
    EXPECT_EQ(crop.stage, 0);
    EXPECT_TRUE(crop.watered);
    EXPECT_EQ(crop.sinceWatered, kHour);

    crop.water(daysAgo(2, 1));
    EXPECT_FALSE(crop.replayRain(daysAgo(3, 0), kNoon, rainOn({1})));
    EXPECT_TRUE(crop.isRipe());
    EXPECT_FALSE(crop.watered);
}

}  // namespace
}  // namespace kyv
