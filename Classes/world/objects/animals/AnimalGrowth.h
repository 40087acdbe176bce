#pragma once

#include <cstdint>
#include <optional>

#include "world/objects/animals/AnimalData.h"

namespace kyv {

/// How a farm animal digests, grows and produces: the rules, without the figure. Times are in ms.
class AnimalGrowth {
public:
    /// The progress that one meal gives.
    static constexpr int64_t kMealProgress = 86'400'000;

    AnimalData animalData;
    std::optional<AnimalProduct> product;
    int productCount = 0;
    int stage = 1;
    int64_t growthProgress = 0;  ///< Within the stage or the product's cycle.
    int64_t stageLength = 0;
    int fodderId = 0;     ///< 0 or less while hungry.
    double feedRate = 0;  ///< Progress for each ms of the clock.
    int64_t lastUpdate = 0;
    int64_t feedLeft = 0;  ///< Progress that the meal can still give.

    bool isGrown() const { return stage >= animalData.maxStages; }
    bool feedNeeded() const { return fodderId <= 0; }

    /// Starts over at stage 1 as an animal of this kind.
    void beBorn(const AnimalData& data, std::optional<AnimalProduct> firstProduct);
    void changeProduct(std::optional<AnimalProduct> newProduct);
    /// `fodderValue` is the fodder's first item value: the progress that it gives in a day.
    void startMeal(int fodderItemId, int64_t fodderValue);
    /// Takes off what was digested before `lastUpdate`. `offset` is the time of the meal less `lastUpdate`.
    void setMealOffset(int64_t offset);
    /// Brings the animal up to `now`. True when it reached another stage.
    bool growUntil(int64_t now);

private:
    int64_t digest(int64_t elapsed);
    int64_t lengthOfStage(int number) const;
    void useFeed(int64_t progress);

    double gainFraction_ = 0;
};

}  // namespace kyv
