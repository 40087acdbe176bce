#pragma once

#include <cstdint>
#include <vector>

#include "actors/weather/WeatherCalendar.h"
#include "foundation/Common.h"

namespace kyv {

class Weather;

/// The server's weather and season, asked for again whenever they run out. It changes on the main thread only, so map
/// objects may read it from the workers.
class WeatherController {
public:
    using SeasonType = WeatherCalendar::SeasonType;

    static WeatherController* getInstance();
    WeatherController();
    ~WeatherController();

    Weather* getWeather() const { return weather_.get(); }
    void update(float dt);
    /// Asks the server now.
    void checkWeather();
    /// Applies an answer, which holds until `time`.
    void WeatherTimeMsg(std::int64_t time, int weather, int newSeason);
    void setWeatherVisiable(bool visible);
    /// A game reset keeps the weather.
    void clean() {}

    int getWeatherType() const { return weatherType_; }
    bool isRaining() const { return isRainy(weatherType_); }
    SeasonType getSeason() const { return season_; }

    void setLitreThirteenLevelTime(std::int64_t millis);
    std::int64_t getLitreThirteenLevelTime() const { return calendar_.levelTime; }
    bool isTodayLitreThirteenLevelTime() const { return calendar_.levelTimeIsToday; }
    std::vector<int>& getRandomWeatherList() { return calendar_.randomWeatherList; }
    SeasonType getSeasonByTime(std::int64_t seconds) const { return calendar_.seasonAt(seconds); }
    int getWeatherByTime(std::int64_t seconds) const { return calendar_.weatherAt(seconds); }

private:
    WeatherCalendar calendar_;
    Ref<Weather> weather_;
    int weatherType_ = WeatherType::Clear;
    SeasonType season_ = WeatherCalendar::Spring;
    std::int64_t nextCheck_ = 0;
};

}  // namespace kyv
