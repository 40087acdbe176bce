/*
 * Joins the growth rules of CropGrowth to an object on the map, with its picture, the wet ground
 * beneath it, watering, rain and harvest. setData loads the plant and restarts it at stage 0. Each
 * update first brings sinceWatered up to date, then lets updateSprite try to advance; a new stage
 * dries the crop, which then waits for water again. The new picture is shown through afterPass.
 * Methods such as setStage and water call wake, because idleUntil may have put the crop to rest.
 */
#include "world/objects/farming/Crop.h"

#include "actors/weather/WeatherController.h"
#include "engine/animation/Skeleton.h"
#include "foundation/Tables.h"
#include "foundation/Utilities.h"
#include "systems/cards/CharacterCard.h"
#include "systems/game/GameHooks.h"
#include "systems/game/RequestHooks.h"
#include "world/GameMap.h"
#include "world/objects/farming/CropDataProvider.h"
#include "world/objects/farming/Yield.h"

namespace kyv {

void Crop::setData(int seedItemId) {
    cropData = CropDataProvider::instance->dataOrEmpty(seedItemId);
    itemId = cropData.itemId;
    thresholds = cropData.thresholds;
    lastStage = cropData.stageCount - 1;
    if (cropData.regrows) {
        // The regrowth becomes one more stage: thresholds 100 and 200 with a regrowTime of 50
        // become 100, 200 and 250, and a lastStage of 2 becomes 3. The sum is taken in 64 bits and
        // capped, so it cannot overflow an int.
        const std::int64_t ripeAt = std::int64_t{thresholds.empty() ? 0 : thresholds.back()} + cropData.regrowTime;
        thresholds.push_back(static_cast<int>(std::min<std::int64_t>(ripeAt, INT32_MAX)));
        ++lastStage;
    }
    growth = 0;
    sinceWatered = 0;
    wetOverlayId_ = 0;
    setStage(0);
}

void Crop::setStage(int newStage) {
    stage = std::clamp(newStage, 0, std::max(lastStage, 0));
    showStage();
    wake();
}

void Crop::showStage() {
    const auto playStage = [this] { playSpine(fmt::format("level{}", std::max(stage, 1)), true); };
    if (stage == 0) {
        unloadSpine();
        showFrame("crop_0");
    } else {
        loadSpine(fmt::format("spine/crop/{}", itemId), playStage);
        playStage();
    }
    updateBoundary();
}

void Crop::updateBoundary() {
    if (spine) {
        // Leaves may hang below the crop's foot.
        const Rect box = spine->bounds();
        // Spine y grows upwards and map y downwards: a box from -5 to 40 at mapPos.y 100 covers 60
        // to 105.
        setBoundary(mapPos.x + box.x, mapPos.x + box.maxX(), mapPos.y - box.maxY(), mapPos.y - box.y);
    } else {
        setBoundary(mapPos.x - kTileSize, mapPos.x + kTileSize, mapPos.y - 2 * kTileSize, mapPos.y);
    }
}

void Crop::setMapPos(int col, int row) {
    MapObject::setMapPos(col, row);
    if (wetOverlayId_ != 0 && parentMap) {
        parentMap->setFarmwaterPos(wetOverlayId_, col, row);
    }
}

void Crop::destroy() {
    removeWater();
    MapObject::destroy();
}

void Crop::update(float dt) {
    // The stages lie apart from the crop: they arrive while the rest is read.
    __builtin_prefetch(thresholds.data());
    if (harvesting) {
        harvestTimer -= dt;
        // When the time is up without an answer, the crop can be harvested again.
        harvesting = harvestTimer > 0;
    }
    if (watered) {
        sinceWatered = currentTimeMillis() - wateredAt;
    } else if (isWaterable() && WeatherController::getInstance()->isRaining()) {
        // Rain uses the base version, which records the watering without the wake and the wet
        // ground of Crop::water.
        CropGrowth::water(currentTimeMillis());
    }
    if (pendingWater && !waitAction) {
        pendingWater = false;
        water();
    }
    if (!isRipe()) {
        updateSprite();
    }
    swing(dt);
    restIfIdle();
}

// No value means that the crop must keep being stepped, and INT64_MAX that no moment is set for
// its next step. Otherwise the due time is worked out: watered at 1000 with growth 200 and a
// threshold of 500, it is 1301, as advance needs more than the threshold.
std::optional<std::int64_t> Crop::idleUntil() const {
    if (harvesting || pendingWater || swinging_) {
        return std::nullopt;
    }
    if (itemId == 0 || isRipe()) {
        return INT64_MAX;
    }
    if (!watered) {
        // The rain or a water wheel may come.
        return std::nullopt;
    }
    if (stage < 0 || stage >= std::ssize(thresholds)) {
        return INT64_MAX;
    }
    // The first moment at which the watering has earned the stage.
    return wateredAt + thresholds[stage] - growth + 1;
}

bool Crop::isBesideWaterwheel() const {
    return parentMap && parentMap->getFacilityRange(mapCol, mapRow).waterWheels > 0;
}

void Crop::updateSprite() {
    const bool irrigated = isBesideWaterwheel();
    if (itemId != 0 && advance(irrigated)) {
        afterPass([this] {
            showStage();
            removeWater();
        });
    }
    // Reaching a stage has dried the crop, so a waterwheel wets it again in the same step.
    if (irrigated && isWaterable()) {
        water();
    }
}

void Crop::swing(float dt) {
    if (!swinging_) {
        swinging_ = isAttached() && isPlayerMoving() && distanceToPlayer() < kTileSize;
        animTimer = 0;
        return;
    }
    animTimer += dt;
    swinging_ = animTimer <= kSwaySeconds;
    setRotation(swinging_ ? swayAngle(3) : 0);
    if (spine) {
        spine->setRotation(rotation());
    }
}

void Crop::water(std::int64_t time) {
    CropGrowth::water(time == -1 ? currentTimeMillis() : time);
    wake();
    afterPass([this] { showWetGround(); });
}

void Crop::showWetGround() {
    if (wetOverlayId_ == 0 && parentMap) {
        wetOverlayId_ = parentMap->spawnFarmwater(mapCol, mapRow);
    }
}

void Crop::removeWater() {
    if (const int id = std::exchange(wetOverlayId_, 0); id != 0 && parentMap) {
        parentMap->removeFarmwater(id);
    }
}

bool Crop::isSameDay(std::int64_t a, std::int64_t b) { return startOfDay(a) == startOfDay(b); }

void Crop::initAboutRain(std::int64_t sowTime, std::int64_t now) {
    const WeatherController& weather = *WeatherController::getInstance();
    const RainHistory history{weather.getLitreThirteenLevelTime(), weather.isTodayLitreThirteenLevelTime(),
                              weather.isRaining(),
                              [&](std::int64_t day) { return isRainy(weather.getWeatherByTime(day / 1000)); }};
    const int before = stage;
    // replayRain changes only the growth state; the picture and the wet ground follow below.
    const bool stillWet = replayRain(sowTime, now, history);
    wake();
    if (stage != before) {
        showStage();
    }
    if (stillWet) {
        showWetGround();
        updateSprite();
    } else if (!watered) {
        removeWater();
    }
}

void Crop::fertilize() {
    if (isFertilizable()) {
        setStage(lastStage);
        dry();
        removeWater();
    }
}

bool Crop::isHarvestable() const {
    const int season = GameHooks::instance->season;
    return !harvesting && itemId != 0 && isRipe() && contains(cropData.seasons, season) &&
           fitsInBackpack(valueOr(cropData.yields, season), 1);
}

void Crop::harvest() { RequestHooks::instance->harvest(mapCol, mapRow); }

void Crop::harvestCallback() {
    harvesting = false;
    wake();
    if (cropData.regrows) {
        regrow();
        showStage();
        removeWater();
        return;
    }
    if (GameMap* map = parentMap) {
        // The crop leaves the map's list and its cell under one lock, so no other holder of the
        // lock finds the one without the other.
        const auto lock = map->lock();
        map->removeCrop(objectId);
        removeTimer();
        if (MAPBLOCK* cell = map->getMapBlock(mapCol, mapRow)) {
            cell->objectId = 0;
        }
    }
    destroy();
}

void Crop::setCardEffect(const CharacterCard* card) {
    if (card) {
        // A coefficient of 0.25 turns 1000 ms into 750. It scales the stored times, so a second
        // call shortens them again.
        const double factor = 1 - card->getCraftCoefficient();
        scaleTimes(thresholds, factor);
        cropData.regrowTime = static_cast<int>(cropData.regrowTime * factor);
        wake();
    }
}

void Crop::birdTrouble() {
    // Integer division: town level 25 costs 25 / 10 + 10 = 12 percent of the growth; the stage
    // stays.
    const int percentLost = GameHooks::instance->townLevel / 10 + 10;
    growth = static_cast<std::int64_t>(static_cast<float>(growth) * (1 - static_cast<float>(percentLost) / 100));
}

}  // namespace kyv
