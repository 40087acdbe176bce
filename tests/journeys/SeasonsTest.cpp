/*
 * Plants a watered carrot on the server, then skips through fair weather, rain and snow to see
 * that crop, sky and trees follow, with logins in between that must not alter the growth. The
 * weather is forced by overwriting the server's rolls, and a login follows before the game is
 * expected to show it. The second test compares the calendar as the game and the server each work
 * it out.
 */
#include "actors/weather/Weather.h"
#include "actors/weather/WeatherController.h"
#include "server/rules/weather/Climate.h"
#include "server/rules/world/Plants.h"
#include "tests/support/game/Journey.h"
#include "world/GameMap.h"
#include "world/objects/farming/Crop.h"
#include "world/objects/nature/Tree.h"

namespace kyv {
namespace {

using namespace std::chrono_literals;

constexpr int kCarrot = 8006;
constexpr server::Cell kField{57, 17};
constexpr auto kDay = 24h;

TEST_F(Journey, Seasons) {
    const auto onServer = [&](const std::function<void(server::Request&)>& rule) { server().act(kAccount, rule); };
    // The first day, the 4th or the 5th by the time zone, stays fair.
    const auto rollLaterDays = [&](int roll) {
        onServer([=](server::Request& request) {
            std::array<int, 32>& rolls = request.edit<server::Climate>().rolls;
            // Entries 0 to 5 keep their values; 6 to 31 all get the same roll, so the exact day
            // reached doesn't matter.
            std::fill(rolls.begin() + 6, rolls.end(), roll);
        });
    };
    // Fetched anew on each call, since a reference kept across a login could point to a crop that
    // is gone.
    const auto crop = [&]() -> Crop& { return *game().getMapById(kHomeFarmMapId)->getCrop(kField.col, kField.row); };
    WeatherController& sky = *WeatherController::getInstance();

    enterFarm();
    onServer([](server::Request& request) {
        server::MapState& farm = server::editMap(request, kHomeFarmMapId);
        // Whatever the sample grows on this cell goes first, so that the carrot is the only crop
        // there.
        std::erase_if(farm.crops, [](const auto& entry) { return entry.second.cell == kField; });
        farm.farmland.insert(kField);
        server::Plant carrot = server::newPlant(request, kCarrot, kField);
        carrot.watered = true;
        server::addThing(farm.crops, carrot);
    });
    logInAgain();
    ASSERT_EQ(sky.getWeatherType(), WeatherType::Clear);
    skipTime(10min);
    EXPECT_EQ(crop().stage, 1) << "one watering, one stage";

    rollLaterDays(20);
    logInAgain();
    EXPECT_EQ(crop().stage, 1) << "a login costs no growth";
    skipTime(2 * kDay);
    ASSERT_TRUE(sky.isRaining());
    runFor(3);
    // Nobody has watered the carrot since its first stage; the rain has to do it.
    EXPECT_TRUE(crop().watered);
    snapshot("rain");
    skipTime(20s);
    skipTime(26s);
    EXPECT_TRUE(crop().isRipe());
    logInAgain();
    EXPECT_TRUE(crop().isRipe());

    rollLaterDays(100);
    // Together with the two days skipped for the rain, this lies 23 days after the start.
    skipTime(21 * kDay);
    EXPECT_EQ(game().season, WeatherCalendar::Winter);
    EXPECT_EQ(sky.getWeatherType(), WeatherType::Snow);
    EXPECT_FALSE(sky.getWeather()->getContainer()->children().empty());
    logInAgain();
    const std::vector<Tree*> trees = game().currentMap->getTreeList();
    ASSERT_FALSE(trees.empty());
    for (const Tree* tree : trees) {
        EXPECT_THAT(tree->spineRes, testing::StartsWith("spine/tree/winter/"));
    }
    snapshot("winter");
}

TEST_F(Journey, ClientAndServerReadTheCalendarAlike) {
    enterFarm();
    skipTime(kDay);
    const WeatherController& sky = *WeatherController::getInstance();
    server().act(kAccount, [&](server::Request& request) {
        const auto& climate = request.read<server::Climate>();
        // Three samples a day for 70 days make 210 comparisons. The server counts in milliseconds
        // and the game's calendar in seconds, hence the division by 1000.
        for (std::int64_t time = request.now; time < request.now + 70 * kDayMillis; time += kDayMillis / 3) {
            EXPECT_EQ(sky.getSeasonByTime(time / 1000), climate.seasonAt(time));
            EXPECT_EQ(sky.getWeatherByTime(time / 1000), static_cast<int>(climate.weatherAt(time)));
        }
    });
}

}  // namespace
}  // namespace kyv
