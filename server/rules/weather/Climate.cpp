/*
 * Computes season and weather for any moment from two stored things, the anchor and the rolls, so
 * no daily state has to be kept up. `start` must fill both first. `weatherAt` reads the day's roll
 * against the bounds of the season, and `rainBetween` steps from one `nextChange` to the next to
 * add up the rain.
 */
#include "server/rules/weather/Climate.h"

#include <algorithm>
#include <ctime>

#include "server/core/Rules.h"
#include "server/rules/Profile.h"

namespace server {
namespace {

constexpr std::int64_t kDay = 86'400'000;
// Above the last bound of spring, 50, and so clear. The roll stays with that day of the month, and
// in other seasons it can mean rain or snow.
constexpr int kClearInSpring = 100;

std::tm localDate(std::int64_t time) {
    const std::time_t seconds = time / 1000;
    std::tm date{};
    localtime_r(&seconds, &date);
    return date;
}

void getWeather(Request& request) {
    const Climate& climate = request.read<Climate>();
    request.reply(Json::object({
        {"currentSeason", climate.seasonAt(request.now)},
        {"weather", Json::object({{"time", climate.nextChange(request.now)},
                                  {"weather", static_cast<int>(climate.weatherAt(request.now))}})},
        {"litreThirteenLevelTime", climate.anchor},
        {"randomWeather", Json::arrayOf(climate.rolls)},
    }));
}

}  // namespace

// The rolls are indexed by day of the month, 1 to 31, so entry 0 goes unused and each month
// repeats the same numbers.
void Climate::start(Request& request) {
    anchor = request.read<Profile>().worldStart;
    for (int& roll : rolls) {
        roll = request.random.between(1, 100);
    }
    // The first day is fair, so that a newcomer learns to water.
    rolls[localDate(anchor).tm_mday] = kClearInSpring;
}

int Climate::seasonAt(std::int64_t time) const {
    // Days are counted in UTC. A start on a Wednesday gives 7 - 2, the Monday five days on; a
    // start on a Monday gives 7, so spring then lasts a full week.
    const std::int64_t firstMonday = anchor / kDay + 7 - (localDate(anchor).tm_wday + 6) % 7;
    const std::int64_t day = time / kDay;
    return day < firstMonday ? 0 : static_cast<int>(((day - firstMonday) / 7 + 1) % 4);
}

// The same roll means different weather by season: 25 is rain in spring, heavy rain in summer, and
// clear in autumn and winter.
Weather Climate::weatherAt(std::int64_t time) const {
    using enum Weather;
    const int roll = rolls[localDate(time).tm_mday];
    switch (seasonAt(time)) {
        case 0: return roll <= 10 ? HeavyRain : roll <= 30 ? Rain : roll <= 50 ? Wind : Clear;
        case 1: return roll <= 20 ? Rain : roll <= 40 ? HeavyRain : Clear;
        case 2: return roll <= 35 ? Clear : roll <= 65 ? Snow : roll <= 85 ? Rain : HeavyRain;
        default: return roll <= 50 ? Clear : Snow;
    }
}

bool Climate::rainsAt(std::int64_t time) const {
    const Weather weather = weatherAt(time);
    return weather == Weather::Rain || weather == Weather::HeavyRain;
}

std::int64_t Climate::nextChange(std::int64_t time) const {
    // The season turns at midnight UTC, the day's roll at local midnight.
    const std::int64_t localTime = time + std::int64_t{localDate(time).tm_gmtoff} * 1000;
    // The larger remainder belongs to the midnight that is nearer. At 20:00 UTC and 22:00 local
    // time the change is 2 hours off. The result lies after `time`, without which the loop in
    // `rainBetween` would not end.
    return time + kDay - std::max(time % kDay, localTime % kDay);
}

std::int64_t Climate::rainBetween(std::int64_t from, std::int64_t until) const {
    std::int64_t total = 0;
    // Nothing before the anchor counts, and an empty or reversed span gives 0.
    for (std::int64_t time = std::max(from, anchor); time < until;) {
        const std::int64_t end = std::min(nextChange(time), until);
        total += rainsAt(time) ? end - time : 0;
        time = end;
    }
    return total;
}

void addWeatherRules(Rules& rules) { rules.answered(Command::GetWeather, getWeather); }

}  // namespace server
