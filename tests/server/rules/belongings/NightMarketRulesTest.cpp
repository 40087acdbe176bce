/*
 * Buys from a night market stall through a real server and checks the lots on offer, the price,
 * the stock and the daily renewal. The fixture fixes the clock and the time zone, starts the
 * server and looks up a stall, whose building and map ids go into the market frames. `lots` shows
 * the offer and `buy` changes it, while `copper`, `owned` and `share` give the figures to check
 * against. Calling `start` again reopens the same folder, which shows what was saved.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <cmath>

#include "engine/core/Clock.h"
#include "server/LocalServer.h"
#include "server/rules/belongings/Belongings.h"
#include "server/rules/belongings/Roster.h"
#include "server/rules/world/Buildings.h"
#include "tests/support/Folders.h"

namespace server {
namespace {

using namespace std::chrono_literals;
using Frames = std::vector<std::string>;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr int kNightMarketTag = 55;

class NightMarketRules : public testing::Test {
protected:
    NightMarketRules() {
        // The zone belongs to the whole process and the renewal test changes it, so it is set anew
        // for each test. `tzset` makes the C library take it up.
        setenv("TZ", "UTC", 1);
        tzset();
        engine::Clock::drive(1'767'578'400'000'000);  // 5 January, 02:00
        start();
        act([&](Request& request) {
            // `at(0)` throws if the account has no such building, so a test does not go on with an
            // empty site.
            stall = buildingsTagged(request, kNightMarketTag).at(0);
            userId = request.userId();
        });
    }
    void TearDown() override { EXPECT_EQ(server->problems(), Frames{}); }

    // Also called in mid-test as a restart: the old server is gone before the new one opens the
    // folder, so what the new one knows comes from disk.
    void start() {
        server.reset();
        Options options;
        options.dataFolder = folder.path();
        server.emplace(options);
    }
    template <class... Args>
    Frames ask(fmt::format_string<Args...> format, Args&&... args) {
        return server->ask("ann", fmt::format(format, std::forward<Args>(args)...));
    }
    void act(const std::function<void(Request&)>& rule) { server->act("ann", rule); }

    Json lots() {
        const Frames frames = ask("0133 {},{}", stall.buildingId, stall.mapId);
        return frames.empty() ? Json() : Json::parse(frames.at(0).substr(5));
    }
    Frames buy(int lotId, int amount) { return ask("0134 {},{},{},{}", stall.buildingId, stall.mapId, lotId, amount); }
    int copper() { return Json::parse(ask("0015 ").at(0).substr(5))["money"].asInt(); }
    int owned(int itemId) {
        int count = 0;
        act([&](Request& request) { count = request.read<Backpack>().count(itemId); });
        return count;
    }
    double share(int itemId) {
        double result = 0;
        act([&](Request& request) { result = tradeShare(request, request.edit<Roster>().current(), itemId); });
        return result;
    }

    test::TemporaryFolder folder;
    std::optional<LocalServer> server;
    Site stall;
    int userId = 0;
};

TEST_F(NightMarketRules, AStallOffersAsManyLotsAsItHoldsFromItsLevelsTable) {
    const Json offered = lots();
    ASSERT_EQ(offered.size(), 4U);
    std::set<int> items;
    for (std::size_t index = 0; index < offered.size(); ++index) {
        EXPECT_EQ(offered[index]["id"].asInt(), static_cast<int>(index) + 1);
        EXPECT_GT(offered[index]["amount"].asInt(), 0);
        EXPECT_GT(offered[index]["discount"].asDouble(), 0);
        items.insert(offered[index]["itemId"].asInt());
    }
    // The set drops duplicates, so a size of 4 means that no item is offered twice.
    EXPECT_EQ(items.size(), 4U);
    // Asking again does not deal new lots.
    EXPECT_EQ(lots().dump(), offered.dump());

    // A building that is no night market has no lots.
    EXPECT_THAT(ask("0133 {},{}", stall.buildingId + 1000, stall.mapId), IsEmpty());
    EXPECT_EQ(server->refusals().size(), 1U);
}

TEST_F(NightMarketRules, APurchaseIsChargedAsTheClientReckonsAndTheStockIsKept) {
    const Json lot = lots()[0];
    const int itemId = lot["itemId"].asInt();
    const int stock = lot["amount"].asInt();
    const int before = copper();
    const int held = owned(itemId);
    // Rounds down once, after multiplying by the amount. With a discount of 0.5, a price of 5 and
    // no share, two cost 5, while rounding each unit would give 4. The share is asked from the
    // server at the time of the call.
    const auto charge = [&](int amount) {
        return static_cast<int>(
            std::floor(lot["discount"].asDouble() * lot["originalPrice"].asInt() * amount * (1 - share(itemId))));
    };

    EXPECT_THAT(buy(1, 2), ElementsAre(fmt::format(R"(0135 {},{{"id":1,"amount":2}})", userId)));
    EXPECT_EQ(copper(), before - charge(2));
    EXPECT_EQ(owned(itemId), held + 2);
    EXPECT_EQ(lots()[0]["amount"].asInt(), stock - 2);

    // Too many, none, and a lot that is not there are refused.
    EXPECT_THAT(buy(1, stock - 1), IsEmpty());
    EXPECT_THAT(buy(9, 1), IsEmpty());
    EXPECT_THAT(buy(1, 0), IsEmpty());
    EXPECT_EQ(owned(itemId), held + 2);

    // The first purchase must survive this restart, or the full stock would be on offer again.
    start();
    EXPECT_THAT(buy(1, stock - 2), ElementsAre(fmt::format(R"(0135 {},{{"id":1,"amount":{}}})", userId, stock - 2)));
    // Two purchases are rounded down separately, so their sum can be less than one charge for the
    // whole stock.
    EXPECT_EQ(copper(), before - charge(2) - charge(stock - 2));
    // A lot that is sold out leaves the list, and the rest keep their ids: the first is now 2.
    EXPECT_EQ(lots().size(), 3U);
    EXPECT_EQ(lots()[0]["id"].asInt(), 2);
}

TEST_F(NightMarketRules, TooLittleCopperBuysNothing) {
    act([](Request& request) { request.edit<Town>().copper = 0; });
    EXPECT_THAT(buy(1, 1), IsEmpty());
    EXPECT_EQ(lots().size(), 4U);
}

TEST_F(NightMarketRules, TheLotsAreRenewedAtEightInTheMorningLocalTime) {
    // Changes a stock, so the dump before eight o'clock also shows that the purchase is kept until
    // the renewal.
    buy(1, 1);
    const std::string before = lots().dump();
    // From 02:00 to 07:59, and the minute after that reaches 08:00.
    engine::Clock::advance(5h + 59min);
    EXPECT_EQ(lots().dump(), before);
    engine::Clock::advance(1min);
    const Json renewed = lots();
    EXPECT_EQ(renewed.size(), 4U);
    EXPECT_NE(renewed.dump(), before);
    // Yesterday's lot is not today's: a purchase that names it buys nothing.
    EXPECT_EQ(renewed[0]["id"].asInt(), 5);
    EXPECT_THAT(buy(1, 1), IsEmpty());

    // Eight in the morning comes an hour sooner an hour east.
    setenv("TZ", "CET-1", 1);
    tzset();
    // From 08:00 UTC to 07:00 UTC the next day, which is 08:00 in the new zone. Under UTC the
    // renewal would still be an hour off.
    engine::Clock::advance(23h);
    EXPECT_NE(lots().dump(), renewed.dump());
}

}  // namespace
}  // namespace server
