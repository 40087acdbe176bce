/*
 * Pins down how a calendar turns a moment into a season and a weather. The tests count days from
 * one fixed Wednesday, which is also the calendar's level time. The season follows from that level
 * time, and it decides how the roll stored for a day of the month is read.
 */
#include "actors/weather/WeatherCalendar.h"

#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>

namespace kyv {
namespace {

constexpr std::int64_t kDaySeconds = 86'400;
/// Wednesday 6 March 2024, at noon.
constexpr std::int64_t kWednesday = 1'709'726'400;

class WeatherCalendarTest : public testing::Test {
protected:
    void SetUp() override {
        // The expected weekdays and dates are those of UTC; tzset makes the C library take up the
        // changed TZ.
        setenv("TZ", "UTC", 1);
        tzset();
        // levelTime is in milliseconds, while seasonAt and weatherAt take seconds.
        calendar.levelTime = kWednesday * 1000;
    }

    WeatherCalendar calendar;
};

TEST_F(WeatherCalendarTest, SeasonsTurnEachMondayFromTheFirstAfterLevelThirteen) {
    // Day 4 is Sunday 10 March and still season 0. Day 5, the Monday, starts season 1, and each
    // further 7 days add one until day 26 wraps to 0.
    const std::pair<int, int> cases[] = {{-9, 0}, {0, 0}, {4, 0}, {5, 1}, {11, 1}, {12, 2}, {19, 3}, {26, 0}, {33, 1}};
    for (const auto& [days, season] : cases) {
        EXPECT_EQ(calendar.seasonAt(kWednesday + days * kDaySeconds), season) << days;
    }
    calendar.levelTime += 4 * kDayMillis;  // a Sunday
    EXPECT_EQ(calendar.seasonAt(kWednesday + 5 * kDaySeconds), WeatherCalendar::Summer);
    calendar.levelTime += kDayMillis;  // a Monday
    // Levelling on a Monday does not count that Monday: day 11 is the Sunday before the next one.
    EXPECT_EQ(calendar.seasonAt(kWednesday + 11 * kDaySeconds), WeatherCalendar::Spring);

    calendar.levelTimeIsToday = true;
    EXPECT_EQ(calendar.seasonAt(kWednesday + 12 * kDaySeconds), WeatherCalendar::Spring);
    EXPECT_EQ(WeatherCalendar().seasonAt(kWednesday), WeatherCalendar::Spring);
}

TEST_F(WeatherCalendarTest, TheDaysRollPicksFromItsSeasonsTable) {
    using namespace WeatherType;
    struct Case {
        int dayOfMarch, roll, weather;
    };
    const Case cases[] = {
        {7, 10, HeavyRain},  {7, 11, Rain},   {7, 50, Wind},       {7, 51, Clear},  {7, 0, Clear},
        {7, 101, Clear},     {12, 20, Rain},  {12, 40, HeavyRain}, {19, 35, Clear}, {19, 36, Snow},
        {19, 86, HeavyRain}, {26, 50, Clear}, {31, 100, Snow},
    };
    for (const Case& c : cases) {
        // The list is indexed by the day of the month itself, so 32 entries reach index 31.
        calendar.randomWeatherList.assign(32, 0);
        calendar.randomWeatherList[c.dayOfMarch] = c.roll;
        EXPECT_EQ(calendar.weatherAt(kWednesday + (c.dayOfMarch - 6) * kDaySeconds), c.weather)
            << c.dayOfMarch << ", " << c.roll;
    }
}

TEST_F(WeatherCalendarTest, DaysWithoutARollAreClear) {
    // With 30 entries even the 6th is Clear, although index 6 holds a roll. With 31, the 30th is
    // read and the 31st lies past the end.
    calendar.randomWeatherList.assign(30, 1);
    EXPECT_EQ(calendar.weatherAt(kWednesday), WeatherType::Clear);
    calendar.randomWeatherList.assign(31, 60);
    EXPECT_EQ(calendar.weatherAt(kWednesday + 24 * kDaySeconds), WeatherType::Snow);
    EXPECT_EQ(calendar.weatherAt(kWednesday + 25 * kDaySeconds), WeatherType::Clear);
}

}  // namespace
}  // namespace kyv
