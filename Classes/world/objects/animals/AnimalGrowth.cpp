/*
 * Turns elapsed time into digested feed, and that into stages and then products. growUntil()
 * drives it: digest() draws progress from the meal, which first lengthens growthProgress through
 * the stages and, once the animal is grown, through product cycles. A meal begins with
 * startMeal(), and setMealOffset() then takes off the part already digested.
 */
#include "world/objects/animals/AnimalGrowth.h"

#include <algorithm>
#include <utility>

namespace kyv {

void AnimalGrowth::beBorn(const AnimalData& data, std::optional<AnimalProduct> firstProduct) {
    animalData = data;
    stage = 1;
    // lengthOfStage() reads animalData, so the data must be copied first.
    stageLength = lengthOfStage(stage);
    changeProduct(firstProduct);
}

void AnimalGrowth::changeProduct(std::optional<AnimalProduct> newProduct) {
    product = newProduct;
    // A young animal just stores the product; its current stage keeps its length and progress.
    if (isGrown()) {
        growthProgress = 0;
        stageLength = product ? product->cycleTime : stageLength;
    }
}

void AnimalGrowth::startMeal(int fodderItemId, int64_t fodderValue) {
    fodderId = fodderItemId;
    feedLeft = kMealProgress;
    // A value of 43,200,000 gives a rate of 0.5, so the meal lasts two days. Negative values count
    // as 0.
    feedRate = static_cast<double>(std::max<int64_t>(fodderValue, 0)) / kMealProgress;
    gainFraction_ = 0;
}

void AnimalGrowth::setMealOffset(int64_t offset) {
    // A meal 1000 ms before lastUpdate has offset -1000; at rate 0.5 that takes off 500. A later
    // meal takes off nothing.
    const double digested = -static_cast<double>(offset) * feedRate;
    useFeed(static_cast<int64_t>(std::clamp(digested, 0.0, static_cast<double>(feedLeft))));
}

void AnimalGrowth::useFeed(int64_t progress) {
    feedLeft -= progress;
    if (feedLeft <= 0) {
        feedLeft = 0;
        fodderId = 0;
    }
}

int64_t AnimalGrowth::digest(int64_t elapsed) {
    if (feedLeft < 1 || (isGrown() && feedNeeded())) {
        return 0;
    }
    // The fraction is carried, or a slow fodder would give nothing in a short frame and never run out.
    const double exact = feedRate * static_cast<double>(std::clamp<int64_t>(elapsed, 0, feedLeft)) + gainFraction_;
    // At rate 0.03, frames of 16 ms give 0.48, 0.96 and 1.44, so the third yields 1 and carries
    // 0.44.
    const auto whole = static_cast<int64_t>(exact);
    gainFraction_ = exact - static_cast<double>(whole);
    const int64_t gain = std::min(whole, feedLeft);
    useFeed(gain);
    return gain;
}

int64_t AnimalGrowth::lengthOfStage(int number) const {
    // Stages 1 and 2 both use the first entry.
    const std::vector<int64_t>& lengths = animalData.stageLengths;
    // Stage 3 takes the second entry, and stages past the list take the last.
    return lengths.empty() ? 0 : lengths[std::clamp<int64_t>(number - 2, 0, std::ssize(lengths) - 1)];
}

bool AnimalGrowth::growUntil(int64_t now) {
    // An animal that has never been stepped has no past to catch up on.
    const int64_t gain = digest(lastUpdate > 0 ? now - lastUpdate : 0);
    lastUpdate = now;
    const int before = stage;
    // A full animal has still digested by now, but that gain is dropped.
    if (isGrown() && product && productCount >= product->maxCount) {
        return false;
    }

    growthProgress += gain;
    // One call can pass several stages: 250 over stages of 100 passes two and leaves 50, which
    // counts towards the next stage or the product.
    while (!isGrown() && growthProgress >= stageLength) {
        growthProgress -= std::max<int64_t>(stageLength, 0);
        ++stage;
        if (!isGrown()) {
            stageLength = lengthOfStage(stage);
        } else if (product) {
            productCount = 0;
            stageLength = product->cycleTime;
        }
    }

    if (isGrown()) {
        if (product && stageLength > 0 && growthProgress > 0) {
            const int64_t room = static_cast<int64_t>(product->maxCount) - productCount;
            // With cycles of 100, progress 250 and room for 5, it adds 2 units and keeps 50. The
            // lower bound stops a count above the maximum from shrinking.
            productCount += static_cast<int>(std::max<int64_t>(std::min(growthProgress / stageLength, room), 0));
            growthProgress %= stageLength;
        }
        if (!product || productCount >= product->maxCount) {
            growthProgress = 0;
        }
    }
    return stage != before;
}

}  // namespace kyv
