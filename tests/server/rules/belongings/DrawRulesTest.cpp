/*
 * Plays one account, "ann", against an in-process server and checks what card draws cost, give and
 * count. Text frames go in through `ask`, and `reply` parses the answer. State that the frames do
 * not carry is read inside the server through `read`, on which `owned` and `holdings` are built.
 * The clock is driven by hand, so a day passes when a test says so. Each test starts with a fresh
 * folder and server, and the teardown compares the logged problems with `malformed`.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "engine/core/Clock.h"
#include "server/LocalServer.h"
#include "server/rules/belongings/Belongings.h"
#include "server/rules/belongings/Catalogue.h"
#include "server/rules/belongings/Roster.h"
#include "server/rules/progress/Records.h"
#include "tests/support/Folders.h"
#include "tests/support/server/ServerTest.h"

namespace server {
namespace {

using Frames = std::vector<std::string>;
using testing::ElementsAre;

constexpr int kSilverPaper = 33001;
constexpr int kGoldPaper = 33002;
// Enough for one single draw and one draw of ten, with one left over, but not for two draws of
// ten. The sums in the tests below rest on this.
constexpr int kNewAccountPapers = 12;

class DrawRules : public testing::Test {
protected:
    DrawRules() {
        // In microseconds. It is set before the server exists, so the server starts on this day.
        engine::Clock::drive(1'767'578'400'000'000);  // 5 January, 02:00 UTC
        Options options;
        options.dataFolder = folder.path();
        server.emplace(options);
    }
    // A test that sends malformed frames lists the expected log lines in `malformed`. Left empty,
    // it asserts that nothing was logged as a problem.
    void TearDown() override { EXPECT_EQ(server->problems(), malformed); }

    Frames ask(const std::string& frame) { return server->ask("ann", frame); }
    // The first five characters are the four-digit code and a space, and the rest is JSON. Zero or
    // several frames give a null value instead of a parse of the wrong frame.
    Json reply(const std::string& frame) {
        const Frames frames = ask(frame);
        return frames.size() == 1 ? Json::parse(frames[0].substr(5)) : Json();
    }
    int drawnToday(int pool) { return reply(fmt::format("0212 {}", pool))["todayLotteryCount"].asInt(-1); }
    template <class Read>
    auto read(Read reading) {
        // The result type is deduced from the callable and value-initialised before the rule runs,
        // so a reading must return a default-constructible value, not a reference.
        decltype(reading(std::declval<Request&>())) result{};
        server->act("ann", [&](Request& request) { result = reading(request); });
        return result;
    }
    int owned(int itemId) {
        return read([itemId](Request& request) { return request.read<Backpack>().count(itemId); });
    }
    /// Cards by id, with their fragments, and items by id, with their amounts.
    std::map<int, int> holdings() {
        return read([](Request& request) {
            std::map<int, int> held;
            for (const auto& [id, card] : request.read<Roster>().cards) {
                held[id] = card.fragments;
            }
            // These two items are entered even at zero, so the maps compared before and after a
            // draw have the same item keys.
            for (const int item : {32001, 32002}) {
                held[item] = request.read<Backpack>().count(item);
            }
            return held;
        });
    }

    // Declared before the server, so it is destroyed after it and the data folder outlives its
    // user.
    test::TemporaryFolder folder;
    std::optional<LocalServer> server;
    /// What the server is expected to have logged.
    Frames malformed;
};

TEST_F(DrawRules, ThePoolsNameTheirTicketsAndLimits) {
    const Json pools = reply("0143 ");
    ASSERT_EQ(pools.size(), 2U);
    EXPECT_EQ(pools[0]["id"].asInt(), 1);
    EXPECT_EQ(pools[0]["costItemId"].asInt(), kSilverPaper);
    EXPECT_EQ(pools[1]["costItemId"].asInt(), kGoldPaper);
    EXPECT_EQ(pools[1]["todayLotteryAmountMax"].asInt(), 50);
    EXPECT_TRUE(pools[1]["ssrCharacterCardList"].isArray());
    EXPECT_TRUE(pools[0]["characterCardIdProbabilityMap"].isNull());
    EXPECT_EQ(drawnToday(1), 0);
}

TEST_F(DrawRules, ADrawTakesItsTicketsCountsForTheDayAndGivesWhatItNames) {
    for (const int times : {1, 10}) {
        const std::map<int, int> before = holdings();
        const Json drawn = reply(fmt::format("0222 1,{}", times));
        ASSERT_EQ(drawn["result"].size(), static_cast<std::size_t>(times));
        EXPECT_EQ(drawn["cost"]["itemId"].asInt(), kSilverPaper);
        EXPECT_EQ(drawn["cost"]["amount"].asInt(), times);

        std::map<int, int> expected = before;
        for (const Json& id : drawn["result"].items()) {
            const int drawnId = id.asInt();
            // Ids above 1000 are items and count one apiece. The others are cards.
            if (drawnId > 1000) {
                ++expected[drawnId];
            } else {
                // A new card starts with 0 fragments and a repeat adds 10, so a card drawn twice
                // in one ten ends at 10. The right side is evaluated before `expected[drawnId]` on
                // the left can insert the key, so `contains` still tells a new card from an owned
                // one.
                expected[drawnId] = expected.contains(drawnId) ? expected[drawnId] + 10 : 0;
            }
        }
        EXPECT_EQ(holdings(), expected);
    }
    // The papers are not part of `holdings`, so their cost is checked here: 12 - 1 - 10 leaves 1.
    EXPECT_EQ(owned(kSilverPaper), kNewAccountPapers - 11);
    EXPECT_EQ(drawnToday(1), 11);
    EXPECT_EQ(drawnToday(2), 0);

    // Exactly 24 hours later, when the day's count starts again at 0.
    engine::Clock::drive(1'767'578'400'000'000 + 24LL * 60 * 60 * 1000 * 1000);
    EXPECT_EQ(drawnToday(1), 0);
}

// The mission deeds are counted as the game counts them: each card's rarity, every entry, and a draw of ten once.
TEST_F(DrawRules, ADrawCountsItsDeeds) {
    const auto tally = [this](Deed deed, int id) {
        return read([deed, id](Request& request) {
            const auto& counts = request.read<Tally>().counts;
            // A deed or an id that was not counted yet has no entry and reads as 0.
            const auto byId = counts.find(deed);
            return byId == counts.end() || !byId->second.contains(id) ? 0 : byId->second.at(id);
        });
    };
    std::map<int, std::int64_t> rarities;
    for (const int times : {1, 10}) {
        const Json drawn = reply(fmt::format("0222 1,{}", times));
        ASSERT_EQ(drawn["result"].size(), static_cast<std::size_t>(times));
        for (const Json& id : drawn["result"].items()) {
            // Items are skipped, because the rarity tally is compared for cards alone.
            if (id.asInt() <= 1000) {
                const int rarity =
                    read([&id](Request& request) { return catalogueOf(request).card(id.asInt())["rarity"].asInt(); });
                ++rarities[rarity];
            }
        }
    }
    // 1 + 10 entries make 11 draws, while the ten counts once as a `DrawTen`.
    EXPECT_EQ(tally(Deed::Draw, 0), 11);
    EXPECT_EQ(tally(Deed::DrawTen, 0), 1);
    // If both draws had brought nothing but items, the loop below would pass without checking
    // anything.
    ASSERT_FALSE(rarities.empty());
    for (const auto& [rarity, count] : rarities) {
        EXPECT_EQ(tally(Deed::DrawRarity, rarity), count) << rarity;
    }
}

// Each is refused without a frame, and takes nothing.
TEST_F(DrawRules, RefusedDraws) {
    for (const std::string frame : {"0222 2,1", "0222 2,10", "0222 1,2", "0222 1,0", "0222 1,-1", "0222 9,1",
                                    "0222 1,20", "0222 1", "0222 x,1", "0212 9"}) {
        EXPECT_EQ(ask(frame), Frames{}) << frame;
    }
    EXPECT_EQ(owned(kSilverPaper), kNewAccountPapers);
    // Five of the ten frames above are logged as malformed, in the order they were sent. The
    // others, such as "1,2", whose 2 lies within 1 to 10, are well formed and refused without a
    // logged problem.
    malformed = {R"("0222 1,0": field 2 of "1,0" is 0, not from 1 to 10)",
                 R"("0222 1,-1": field 2 of "1,-1" is -1, not from 1 to 10)",
                 R"("0222 1,20": field 2 of "1,20" is 20, not from 1 to 10)", R"("0222 1": field 2 of "1" is missing)",
                 R"("0222 x,1": field 1 of "x,1" is "x", which is no number)"};
    EXPECT_EQ(ask("0222 1,10").size(), 1U);
    // Two papers left: not enough for ten.
    EXPECT_EQ(ask("0222 1,10"), Frames{});
    EXPECT_EQ(owned(kSilverPaper), 2);
    // The refused second ten adds nothing to the day's count.
    EXPECT_EQ(drawnToday(1), 10);
}

// The silver pool may bring a book, which needs a slot of its own: with none free nobody draws, the tickets stay, and
// the player, whose client does not look at the room, is told why.
TEST_F(DrawRules, ADrawWhoseItemsFindNoRoomIsRefused) {
    // All twelve papers are still counted after the filling, so the draw fails for want of room
    // and not of tickets.
    server->act("ann", [](Request& request) { fillBackpack(request, 3001, {kSilverPaper}); });
    EXPECT_EQ(ask("0222 1,1"), Frames{"0198 包袱已满！"});
    EXPECT_EQ(owned(kSilverPaper), kNewAccountPapers);
    EXPECT_EQ(drawnToday(1), 0);
    // Refusals are kept apart from problems: `malformed` stays empty here and the teardown still
    // passes.
    EXPECT_THAT(server->refusals(), ElementsAre(testing::HasSubstr("no room for the draws")));
}

}  // namespace
}  // namespace server
