#pragma once

#include <cstdint>
#include <vector>

namespace kyv {

inline constexpr int64_t kDayMillis = 86'400'000;

/// The start of the UTC day that holds `millis`.
constexpr int64_t startOfDay(int64_t millis) { return millis - millis % kDayMillis; }

/// The weather's numbers on the wire.
namespace WeatherType {
enum : int { Clear = 0, Rain = 1, HeavyRain = 2, Snow = 3, Wind = 4 };
}

constexpr bool isRainy(int weatherType) {
    return weatherType == WeatherType::Rain || weatherType == WeatherType::HeavyRain;
}

/// The season and the weather of any day, worked out from the day the town reached level 13 and the server's dice.
struct WeatherCalendar {
    enum SeasonType : int { Spring = 0, Summer = 1, Autumn = 2, Winter = 3 };

    int64_t levelTime = 0;  ///< In ms; 0 until the town reaches level 13.
    bool levelTimeIsToday = false;
    std::vector<int> randomWeatherList;  ///< Entry d, from 1 to 100, belongs to day d of the month.

    /// Spring until the first Monday after `levelTime`, then one season a week.
    SeasonType seasonAt(int64_t seconds) const;
    int weatherAt(int64_t seconds) const;
};

}  // namespace kyv
