/*
 * Feeds a weather reply into the shared WeatherController: the random list and the
 * litreThirteenLevelTime value are stored first, then WeatherTimeMsg is called with the time,
 * weather and season.
 */
#include "actors/weather/WeatherController.h"
#include "engine/io/Json.h"
#include "net/WSManager.h"

namespace kyv {

void WSManager::processWeatherTime(const std::string& payload) {
    const Json reply = Json::parse(payload);
    if (!reply.isObject()) {
        log::warning("the weather reply is no object: {}", payload);
        return;
    }
    WeatherController& controller = *WeatherController::getInstance();
    // An empty list does not overwrite the controller's present one, so a reply without dice still
    // updates the time and weather.
    if (std::vector<int> dice = reply["randomWeather"].asInts(); !dice.empty()) {
        controller.getRandomWeatherList() = std::move(dice);
    }
    controller.setLitreThirteenLevelTime(reply["litreThirteenLevelTime"].asInt64());
    const Json& weather = reply["weather"];
    controller.WeatherTimeMsg(weather["time"].asInt64(), weather["weather"].asInt(), reply["currentSeason"].asInt());
}

}  // namespace kyv
