/*
 * Drives AnimalGrowth with made-up clock values, with no map or game running. A meal supplies
 * feed, growUntil() turns elapsed time into progress, and progress becomes stages and then
 * produce.
 */
#include "world/objects/animals/AnimalGrowth.h"

#include <gtest/gtest.h>

namespace kyv {
namespace {

constexpr std::int64_t kMeal = AnimalGrowth::kMealProgress;
constexpr std::int64_t kStart = 1'000'000;

/// Grown after 1000 + 1000 + 5000 ms; then a unit every 300 ms, four at most.
AnimalGrowth chick(bool withProduct = true) {
    AnimalData data;
    data.maxStages = 4;
    data.stageLengths = {1000, 5000, 9000};
    AnimalGrowth animal;
    animal.beBorn(data, withProduct ? std::optional(AnimalProduct{.cycleTime = 300, .maxCount = 4}) : std::nullopt);
    animal.lastUpdate = kStart;
    return animal;
}

TEST(AnimalGrowth, AnAbsenceIsCountedOnceThroughStagesAndProduce) {
    struct Case {
        std::int64_t away;
        int stage, count;
        std::int64_t progress;
    };
    // For 7700 ms, 7000 go into the three stages and the remaining 700 give two units of 300 with
    // 100 left over. For 50,000 the count stops at four and progress stays at 0.
    for (const Case& c : {Case{999, 1, 0, 999}, Case{1000, 2, 0, 0}, Case{2500, 3, 0, 500}, Case{7000, 4, 0, 0},
                          Case{7700, 4, 2, 100}, Case{50'000, 4, 4, 0}}) {
        SCOPED_TRACE(c.away);
        AnimalGrowth animal = chick();
        animal.startMeal(1, kMeal);
        EXPECT_EQ(animal.growUntil(kStart + c.away), c.stage > 1);
        EXPECT_EQ(animal.stage, c.stage);
        EXPECT_EQ(animal.productCount, c.count);
        EXPECT_EQ(animal.growthProgress, c.progress);
    }
}

TEST(AnimalGrowth, NothingAccumulatesWhileHungryOrWithoutAProduct) {
    AnimalGrowth hungry = chick();
    hungry.growUntil(kStart + 50'000);
    EXPECT_EQ(hungry.stage, 1);
    EXPECT_EQ(hungry.growthProgress, 0);

    AnimalGrowth barren = chick(false);
    barren.startMeal(1, kMeal);
    barren.growUntil(kStart + 50'000);
    EXPECT_TRUE(barren.isGrown());
    EXPECT_EQ(barren.growthProgress, 0);
}

TEST(AnimalGrowth, RichFodderGivesOneMealsProgressSooner) {
    AnimalGrowth animal = chick();
    // A stage far longer than the meal keeps progress from being spent on growing up.
    animal.stageLength = 10 * kMeal;
    animal.startMeal(1, 2 * kMeal);
    // Fodder worth two meals is digested at double speed, so it lasts kMeal / 2 and still gives
    // kMeal of progress.
    animal.growUntil(kStart + kMeal / 2 - 1);
    EXPECT_FALSE(animal.feedNeeded());
    animal.growUntil(kStart + kMeal);
    EXPECT_TRUE(animal.feedNeeded());
    EXPECT_EQ(animal.growthProgress, kMeal);
}

TEST(AnimalGrowth, PoorFodderStillGrowsAndRunsOutFrameByFrame) {
    AnimalGrowth animal = chick();
    animal.startMeal(1, kMeal / 32);
    animal.feedLeft = 100;
    std::int64_t now = kStart;
    for (int frame = 0; frame < 100; ++frame) {
        // At a 32nd of the usual rate a 16 ms frame earns half a unit, so fractions must carry
        // over: 100 frames give 50. The next thousand are limited by the 50 units of feed left.
        animal.growUntil(now += 16);
    }
    EXPECT_EQ(animal.growthProgress, 50);
    for (int frame = 0; frame < 1000; ++frame) {
        animal.growUntil(now += 16);
    }
    EXPECT_TRUE(animal.feedNeeded());
    EXPECT_EQ(animal.growthProgress, 100);
}

TEST(AnimalGrowth, AMealBegunBeforeTheLastUpdateIsPartlyDigested) {
    AnimalGrowth animal = chick();
    animal.startMeal(1, kMeal);
    animal.setMealOffset(-3000);
    EXPECT_EQ(animal.feedLeft, kMeal - 3000);
    // An offset longer than the whole meal leaves the animal hungry.
    animal.setMealOffset(-2 * kMeal);
    EXPECT_TRUE(animal.feedNeeded());
}

}  // namespace
}  // namespace kyv
