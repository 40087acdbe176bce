/*
 * Plays a farm through request frames against a server in the test's own process, on a clock that
 * the tests move forward by hand. Rules are called directly to prepare buildings and items and to
 * read the backpack and the purse, while the commands under test go in as frames. Many are sent
 * twice, to show that the second has no effect. The last test needs no server and works out rain
 * from a climate filled in by hand.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "engine/core/Clock.h"
#include "server/LocalServer.h"
#include "server/rules/animals/Barnyard.h"
#include "server/rules/belongings/Belongings.h"
#include "server/rules/weather/Climate.h"
#include "server/rules/world/Buildings.h"
#include "tests/support/Folders.h"

namespace server {
namespace {

using namespace std::chrono_literals;
using Frames = std::vector<std::string>;

constexpr int kHay = 12010;
constexpr int kEgg = 12011;
// The search in hold() covers the indices 0 to 29 and stops here, so an item that lies in none of
// them yields slot 31.
constexpr int kFreeSlot = 30;
constexpr std::int64_t kHour = 3'600'000;

class FarmRules : public testing::Test {
protected:
    FarmRules() {
        // The clock is set before the server is made, so that the new farm begins at this time. It
        // is the instant of the Climate test's anchor, in microseconds instead of milliseconds.
        engine::Clock::drive(1'767'578'400'000'000);
        Options options;
        options.dataFolder = folder.path();
        server.emplace(options);
        act([&](Request& request) { coop = buildingsTagged(request, kHenHouseTag).at(0); });
    }
    // Any reported problem fails the test, so the refusals that the tests provoke have to be
    // ordinary answers or silence.
    void TearDown() override { EXPECT_EQ(server->problems(), Frames{}); }

    template <class... Args>
    Frames ask(fmt::format_string<Args...> format, Args&&... args) {
        return server->ask("ann", fmt::format(format, std::forward<Args>(args)...));
    }
    // Drops the four digits and the space before the JSON: "0076 [1]" leaves "[1]".
    static Json json(const Frames& frames) { return Json::parse(frames.at(0).substr(5)); }
    void act(const std::function<void(Request&)>& rule) { server->act("ann", rule); }

    /// Gives the items, and returns their slot as a request names it.
    int hold(int itemId, int amount) {
        int slot = 0;
        act([&](Request& request) {
            give(request, itemId, amount);
            const Backpack& backpack = request.read<Backpack>();
            while (slot < kFreeSlot && (!backpack.at(slot) || backpack.at(slot)->itemId != itemId)) {
                ++slot;
            }
        });
        // Frames count slots from 1, the backpack from 0: an item at index 0 is named as slot 1.
        return slot + 1;
    }
    int owned(int itemId) {
        int count = 0;
        act([&](Request& request) { count = request.read<Backpack>().count(itemId); });
        return count;
    }
    Site build(int mapId, int itemId, Cell anchor) {
        Site site{mapId};
        act([&](Request& request) { site.buildingId = placeBuilding(request, mapId, itemId, anchor); });
        return site;
    }
    int hayIn(int command, Site site) {
        return json(ask("{:04} {},{}", command, site.buildingId, site.mapId))["fodder"]["12010"].asInt();
    }

    // Declared before the server and so destroyed after it: the folder outlives the server that
    // keeps its saves there.
    test::TemporaryFolder folder;
    std::optional<LocalServer> server;
    Site coop;
};

TEST_F(FarmRules, AHenProducesOnlyOnceFedAndEatsAgainADayLater) {
    engine::Clock::advance(1h);
    ask("0048 1");
    ask("0048 1");
    EXPECT_EQ(owned(kEgg), 1);

    ask("0099 {},{}", coop.buildingId, coop.mapId);
    ask("0099 {},{}", coop.buildingId, coop.mapId);
    // Two refills leave the trough at 2, against the 8 that it reaches in the next test, where a
    // stocked silo stands ready.
    EXPECT_EQ(hayIn(77, coop), 2);
    engine::Clock::advance(25h);
    EXPECT_TRUE(json(ask("0078 "))[0]["currentFeedId"].isNull());
    ask("0048 1");
    EXPECT_EQ(owned(kEgg), 4);
}

TEST_F(FarmRules, TheTroughTakesWhatFitsAndRefillsFromASilo) {
    const Site silo = build(coop.mapId, 22003, {2, 2});
    const int slot = hold(kHay, 50);
    // The trough starts with 2 of 8, so 7 do not fit and none is taken. The refill then moves 6
    // from the silo: 2 + 6 = 8 in the trough, 20 - 6 = 14 left.
    ask("0049 {},{},{},7", coop.buildingId, coop.mapId, slot);
    EXPECT_EQ(owned(kHay), 50) << "only six fit";
    ask("0059 {},{},{},20", silo.buildingId, silo.mapId, slot);
    ask("0099 {},{}", coop.buildingId, coop.mapId);
    EXPECT_EQ(hayIn(77, coop), 8);
    EXPECT_EQ(hayIn(80, silo), 14);

    act([&](Request& request) { removeBuilding(request, silo); });
    EXPECT_EQ(hayIn(80, build(coop.mapId, 22003, {2, 2})), 0) << "the new silo has the old one's id";
}

TEST_F(FarmRules, AnEggHatchesInItsTimeAndAFullHouseLeavesFollowersOutside) {
    const int slot = hold(kEgg, 2);
    EXPECT_EQ(json(ask("0051 {},{},{}", slot, coop.buildingId, coop.mapId))["id"].asInt(), 1);
    EXPECT_EQ(ask("0051 {},{},{}", slot, coop.buildingId, coop.mapId), Frames{"0051 ERROR"});
    EXPECT_EQ(owned(kEgg), 1);
    ask("0052 1");
    EXPECT_EQ(ask("0076 "), Frames{"0076 []"});
    engine::Clock::advance(120s);
    ask("0052 1");
    ask("0046 1,1");
    ask("0047 {},{}", coop.mapId, coop.buildingId);
    // Two animals live here from the start and two more have come, one hatched and one bought. The
    // house takes three, so one stays outside.
    EXPECT_EQ(json(ask("0077 {},{}", coop.buildingId, coop.mapId))["animalList"].asInts(), (std::vector{1, 2, 3}));
    EXPECT_EQ(ask("0076 "), Frames{"0076 [1]"});
}

TEST_F(FarmRules, OnlyAGrownAnimalIsKnockedOutAndAPurchaseNeedsItsLevel) {
    constexpr int kFeather = 12012;
    constexpr int kDuck = 2;
    EXPECT_EQ(ask("0231 2"), Frames{}) << "the chick has not grown";
    EXPECT_EQ(ask("0231 9"), Frames{});
    const Frames knocked = ask("0231 1");
    ASSERT_EQ(knocked.size(), 2u);
    EXPECT_THAT(knocked[0], testing::StartsWith("0089 "));
    EXPECT_EQ(knocked[1], "0231 1");
    EXPECT_EQ(owned(kFeather), 2);
    EXPECT_EQ(json(ask("0078 ")).size(), 1u);
    EXPECT_EQ(ask("0231 1"), Frames{}) << "it is gone";

    int copper = 0;
    const auto purse = [&] {
        act([&](Request& request) { copper = static_cast<int>(request.read<Town>().copper); });
        return copper;
    };
    const int before = purse();
    ask("0046 {},1", kDuck);
    EXPECT_EQ(purse(), before) << "the town is below the duck's level";
    ask("0046 1,1");
    EXPECT_EQ(purse(), before - 120);
    EXPECT_EQ(ask("0076 "), Frames{"0076 [1]"});
}

TEST_F(FarmRules, SignsAndTablesKeepWhatIsPutOnThem) {
    const Site sign = build(5, 26003, {2, 2});
    ask("0095 {},5,小满,的农场", sign.buildingId);
    EXPECT_EQ(ask("0094 {},5", sign.buildingId), Frames{fmt::format("0094 {},5,小满,的", sign.buildingId)});

    const Site table = build(5, 36002, {6, 2});
    const int slot = hold(62001, 2);
    // Only the first of the three puts an item down, and only the first of the two removals gives
    // it back: the backpack goes from 2 to 1 to 2.
    for (const char* cell : {"0,0", "0,0", "1,0"}) {
        ask("0239 1,{},{},{},1", table.buildingId, slot, cell);
    }
    EXPECT_EQ(owned(62001), 1);
    EXPECT_EQ(json(ask("0242 {},5", table.buildingId))["tableMapData"][0]["itemId"].asInt(), 62001);
    ask("0239 2,{},0,0,0,1", table.buildingId);
    ask("0239 2,{},0,0,0,1", table.buildingId);
    EXPECT_EQ(owned(62001), 2);
}

TEST(Climate, RainIsSummedOverLocalDays) {
    // POSIX reverses the sign: CST-8 is eight hours ahead of UTC.
    setenv("TZ", "CST-8", 1);
    tzset();
    Climate climate;
    climate.anchor = 1'767'578'400'000;  // 5 January, 10:00 local time
    climate.rolls.fill(100);
    climate.rolls[6] = climate.rolls[8] = 1;
    EXPECT_EQ(climate.nextChange(climate.anchor), climate.anchor + 14 * kHour);
    // From 10:00 on the 5th, 65 hours lead to 03:00 on the 8th. It rains through the whole 6th and
    // for three hours of the 8th, 24 + 3 = 27. Days cut at midnight UTC would give only 24.
    EXPECT_EQ(climate.rainBetween(0, climate.anchor + 65 * kHour), 27 * kHour);
}

}  // namespace
}  // namespace server
