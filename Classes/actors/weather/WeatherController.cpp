/*
 * Keeps the server's weather and season and passes them on to the particles and the game hooks.
 * `update` sends a request whenever `nextCheck_` is reached, and the answer moves that time to its
 * own end. As it begins at 0, the first `update` asks at once.
 */
#include "actors/weather/WeatherController.h"

#include "actors/weather/Weather.h"
#include "engine/core/Clock.h"
#include "foundation/Utilities.h"
#include "systems/game/GameHooks.h"
#include "systems/game/RequestHooks.h"

namespace kyv {
namespace {

constexpr std::int64_t kRetryMillis = 3000;

}  // namespace

WeatherController* WeatherController::getInstance() {
    static WeatherController controller;
    return &controller;
}

WeatherController::WeatherController() : weather_(make<Weather>()) {}

WeatherController::~WeatherController() = default;

void WeatherController::update(float /*dt*/) {
    if (currentTimeMillis() >= nextCheck_) {
        checkWeather();
    }
}

void WeatherController::checkWeather() {
    // Set before asking, so an unanswered request is repeated every 3 s and an answer can still
    // replace the time.
    nextCheck_ = currentTimeMillis() + kRetryMillis;
    RequestHooks::instance->getWeatherTime();
}

void WeatherController::WeatherTimeMsg(std::int64_t time, int weather, int newSeason) {
    // An answer that has already run out is asked for again after the usual pause, not at once.
    const std::int64_t now = currentTimeMillis();
    nextCheck_ = time > now ? time : now + kRetryMillis;
    weatherType_ = weather;
    season_ = static_cast<SeasonType>(newSeason & 3);
    GameHooks::instance->season = season_;
    weather_->windSeason = season_;
    weather_->startWeather(weather);
}

void WeatherController::setWeatherVisiable(bool visible) {
    if (Node* layer = weather_->getContainer()) {
        layer->setVisible(visible);
    }
}

void WeatherController::setLitreThirteenLevelTime(std::int64_t millis) {
    calendar_.levelTime = millis;
    // Compared once, when the time is set, and by UTC days; it does not change by itself at
    // midnight.
    calendar_.levelTimeIsToday = startOfDay(Clock::millis()) == startOfDay(millis);
}

}  // namespace kyv
