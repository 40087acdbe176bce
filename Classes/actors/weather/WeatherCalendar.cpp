/*
 * Works out a day's season from the weeks since `levelTime`, and its weather by holding that day's
 * roll against the season's table of chances.
 */
#include "actors/weather/WeatherCalendar.h"

#include <array>
#include <ctime>
#include <utility>

namespace kyv {
namespace {

struct Chance {
    int weather = WeatherType::Clear;
    int percent = 0;
};

// One row per `SeasonType`, each adding up to 100; shorter rows are padded with `Clear` at 0
// percent.
constexpr std::array<std::array<Chance, 4>, 4> kChancesBySeason = {{
    {{{WeatherType::HeavyRain, 10}, {WeatherType::Rain, 20}, {WeatherType::Wind, 20}, {WeatherType::Clear, 50}}},
    {{{WeatherType::Rain, 20}, {WeatherType::HeavyRain, 20}, {WeatherType::Clear, 60}}},
    {{{WeatherType::Clear, 35}, {WeatherType::Snow, 30}, {WeatherType::Rain, 20}, {WeatherType::HeavyRain, 15}}},
    {{{WeatherType::Clear, 50}, {WeatherType::Snow, 50}}},
}};

constexpr int kLongestMonth = 31;

std::tm localDate(int64_t seconds) {
    const std::time_t time = seconds;
    std::tm date{};
    localtime_r(&time, &date);
    return date;
}

}  // namespace

WeatherCalendar::SeasonType WeatherCalendar::seasonAt(int64_t seconds) const {
    if (levelTime == 0 || levelTimeIsToday) {
        return Spring;
    }
    const int weekday = localDate(levelTime / 1000).tm_wday;
    // Sunday gives 1, Monday 7 and Saturday 2. After a Wednesday it is 5: days 0 to 4 are spring,
    // 5 to 11 summer, and day 26 is spring again.
    const int daysToMonday = weekday == 0 ? 1 : 8 - weekday;
    const int64_t days = seconds / (kDayMillis / 1000) - levelTime / kDayMillis;
    return days < daysToMonday ? Spring : static_cast<SeasonType>(((days - daysToMonday) / 7 + 1) % 4);
}

int WeatherCalendar::weatherAt(int64_t seconds) const {
    const int day = localDate(seconds).tm_mday;
    if (std::ssize(randomWeatherList) < kLongestMonth || day >= std::ssize(randomWeatherList)) {
        return WeatherType::Clear;
    }
    // Only the low 16 bits count, read as signed, so 65535 becomes -1 and means clear weather.
    const int roll = static_cast<int16_t>(randomWeatherList[day]);
    if (roll <= 0) {
        return WeatherType::Clear;
    }
    int sum = 0;
    for (const Chance& chance : kChancesBySeason[seasonAt(seconds)]) {
        sum += chance.percent;
        // In spring a roll of 25 passes 10 and stops at 30, which is rain. A roll above 100 falls
        // through to clear.
        if (roll <= sum) {
            return chance.weather;
        }
    }
    return WeatherType::Clear;
}

}  // namespace kyv
