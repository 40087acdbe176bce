/*
 * Grows a flower by the clock from its seed's data and takes it off the map once harvested. Each
 * update first credits the time passed, then picks the picture, then lets the flower rest until
 * the moment that `idleUntil` names. `growth` and `growFrom` work as a pair: growth so far, and
 * the moment since which more is owed.
 */
#include "world/objects/farming/Flower.h"

#include "foundation/Tables.h"
#include "foundation/Utilities.h"
#include "systems/cards/CharacterCard.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/game/GameHooks.h"
#include "systems/game/RequestHooks.h"
#include "world/GameMap.h"
#include "world/objects/farming/CropDataProvider.h"

namespace kyv {

void Flower::setData(int seedItemId) {
    CropData data = CropDataProvider::instance->dataOrEmpty(seedItemId);
    itemId = data.itemId;
    seasons = std::move(data.seasons);
    harvestExp = data.harvestExp;
    beauty = data.beauty;
    stageCount = data.stageCount;
    thresholds = std::move(data.thresholds);
    growth = 0;
    stage = 0;
    shownStage_ = 0;
    showFrame("crop_0");
}

void Flower::update(float /*dt*/) {
    // The stages lie apart from the flower.
    __builtin_prefetch(thresholds.data());
    // The picture is chosen after growing, so a stage passed in this update shows at once.
    if (!isMaxStage()) {
        grow();
    }
    showStage();
    restIfIdle();
}

// With a threshold of 100, no growth and `growFrom` at 1000 this gives 1101, the first moment at
// which the strict comparison in `grow` succeeds.
std::optional<std::int64_t> Flower::idleUntil() const {
    if (isMaxStage() || stage < 0 || stage >= std::ssize(thresholds)) {
        return INT64_MAX;
    }
    // The first moment at which the growth passes the stage.
    return growFrom + thresholds[stage] - growth + 1;
}

void Flower::showStage() {
    const bool outOfBloom = isMaxStage() && !contains(seasons, GameHooks::instance->season);
    // A grown flower of four stages shows 3 in season and 2 out of it; the outer bound keeps a
    // flower without stages at 0.
    const int wanted = std::max(std::min(stage, stageCount - 1) - outOfBloom, 0);
    wake();
    if (wanted != shownStage_) {
        shownStage_ = wanted;
        showFrame(wanted == 0 ? "crop_0" : fmt::format("crop_{}_{}", itemId, wanted));
        updateBoundary();
    }
}

// The total is fixed before the loop, so a long rest can pass several stages in one call.
void Flower::grow() {
    const std::int64_t now = currentTimeMillis();
    const std::int64_t total = growth + now - growFrom;
    while (!isMaxStage() && stage >= 0 && total > thresholds[stage]) {
        growth = thresholds[stage++];
        growFrom = now;
    }
}

void Flower::setCardEffect(const CharacterCard* card) {
    if (card) {
        scaleTimes(thresholds, 1 - card->getCraftCoefficient());
        wake();
    }
}

void Flower::fertilize() {
    // With fewer than two stages there would be no threshold before the last stage to read.
    if (!isMaxStage() && stageCount >= 2) {
        stage = stageCount - 1;
        growth = thresholds[stage - 1];
        wake();
    }
}

void Flower::harvest() { RequestHooks::instance->harvest(mapCol, mapRow); }

void Flower::harvestCallback() {
    if (GameMap* map = parentMap) {
        const auto lock = map->lock();
        map->removeFlower(objectId);
        removeTimer();
        if (MAPBLOCK* cell = map->getMapBlock(mapCol, mapRow)) {
            cell->clearOccupant();
        }
    }
    if (CharacterCard* card = CharacterSystem::instance->getCurrentCard()) {
        card->addExp(harvestExp);
    }
    GameHooks::instance->addBeauty(-beauty, true);
    destroy();
}

}  // namespace kyv
