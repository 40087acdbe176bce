/*
 * Tests the storehouse order board: how orders are dealt and refreshed, what finishing one takes
 * and pays, and how a saved board with bad rows recovers. The fixture puts a known amount of wood
 * into fixed slots, so that the tests can tell which slot an order drew from. `board` turns a
 * reply into a short text that shows refreshes, ids, NPCs and finished marks in one comparison.
 * The last test stands outside the fixture, because it opens and closes several servers on one
 * folder.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "server/LocalServer.h"
#include "server/rules/belongings/Belongings.h"
#include "server/rules/belongings/OrderBoard.h"
#include "server/rules/world/Buildings.h"
#include "tests/support/Folders.h"
#include "tests/support/server/ServerTest.h"

namespace server {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

class Orders : public testing::Test {
protected:
    static constexpr const char* kAccount = "farmer";
    static constexpr int kStorehouseTag = 82;
    static constexpr int kWood = 12001;

    Orders() {
        // The server member is already built when this body runs, but the clock is set before the
        // account's first rule.
        engine::Clock::drive(1'767'578'400'000'000);
        server.act(kAccount, [this](Request& request) {
            storehouse_ = buildingsTagged(request, kStorehouseTag).at(0);
            // Empties the backpack and keeps a reference to the same object, which then gets ten
            // slots.
            Backpack& backpack = request.edit<Backpack>() = {};
            backpack.growTo(10);
            // Both stacks are wood, so each is made in a one-slot inventory and moved to a named
            // slot. They stay apart as 3 in slot 0 and 9 in slot 1.
            for (const auto& [slot, amount] : {std::pair{0, 3}, std::pair{1, 9}}) {
                Inventory loose;
                loose.growTo(1);
                loose.put(Stack::of(catalogueOf(request).item(kWood), amount));
                loose.transfer(0, backpack, slot, amount);
            }
        });
    }

    std::vector<std::string> ask(std::string_view frame) { return server.ask(kAccount, frame); }
    std::string site() const { return fmt::format("{},{}", storehouse_.buildingId, storehouse_.mapId); }
    /// "7:1 8:2* 9:1": each order's id and NPC, the finished ones marked.
    static std::string board(std::string_view frame) {
        const Json reply = Json::parse(frame.substr(5));
        // The orders follow the refreshes used and their limit, as in "1/3 4:2 5:1 6:1".
        std::string text = fmt::format("{}/{}", reply["refreshCount"].asInt(), reply["count"].asInt());
        for (const Json& order : reply["listEntrusts"].items()) {
            text += fmt::format(" {}:{}{}", order["id"].asInt(), order["npcId"].asInt(),
                                order["finish"].asBool() ? "*" : "");
        }
        return text;
    }
    std::string board() { return board(ask("0215 " + site()).at(0)); }
    int copper() { return Json::parse(ask("0015 ").at(0).substr(5))["money"].asInt(); }
    /// 0 for an empty slot.
    int amountIn(int slot) {
        int amount = 0;
        server.act(kAccount, [&](Request& request) {
            const Stack* found = request.read<Backpack>().at(slot);
            amount = found ? found->amount : 0;
        });
        return amount;
    }

    // Must stay above the server, whose initialiser uses its path.
    test::TemporaryFolder folder;
    LocalServer server{
        {.dataFolder = folder.path(), .bakedFolder = {}, .developerCommands = true, .sendLoginCode = {}}};

private:
    Site storehouse_;
};

TEST_F(Orders, ABoardIsDealtInTurnOnceADayAndOnEachFreeRefresh) {
    EXPECT_EQ(board(), "0/3 1:1 2:2 3:1");
    EXPECT_EQ(board(), "0/3 1:1 2:2 3:1");
    // A refresh deals the next rows instead of starting over: the NPCs run 1 2 1, then 2 1 1, then
    // 1 2 1 again, while the ids keep rising.
    EXPECT_EQ(board(ask("0214 " + site()).at(0)), "1/3 4:2 5:1 6:1");
    EXPECT_EQ(board(ask("0214 " + site()).at(0)), "2/3 7:1 8:2 9:1");
    EXPECT_EQ(board(ask("0214 " + site()).at(0)), "3/3 10:2 11:1 12:1");
    // A refusal gets no reply: an error would empty the client's board.
    EXPECT_THAT(ask("0214 " + site()), IsEmpty());
    EXPECT_EQ(board(), "3/3 10:2 11:1 12:1");

    // A new day sets the refreshes back to 0, but the ids go on from 12 to 13.
    engine::Clock::advance(24h);
    EXPECT_EQ(board(), "0/3 13:1 14:2 15:1");
    // Only a storehouse has a board.
    EXPECT_THAT(ask(fmt::format("0215 {},{}", 999, 5)), IsEmpty());
}

TEST_F(Orders, AFinishedOrderTakesItsGoodsInSlotOrderAndPaysOnce) {
    // This look deals orders 1 to 3, which the requests below name by id.
    board();
    // The order's id goes between the building and the map: a site "7,5" becomes "7,1,5".
    const std::vector<std::string> done = ask("0213 " + site().insert(site().find(','), ",1"));
    ASSERT_THAT(done, ElementsAre(StartsWith("0089 "), StartsWith("0223 ")));
    EXPECT_EQ(Json::parse(done[0].substr(5))["money"].asInt(), 80);
    EXPECT_EQ(board(done[1]), "0/3 1:1* 2:2 3:1");
    EXPECT_EQ(copper(), 580);
    // Five wood are taken: all 3 from slot 0, then 2 of the 9 in slot 1.
    EXPECT_EQ(amountIn(0), 0);
    EXPECT_EQ(amountIn(1), 7);

    // Again, though there is wood for it, one that is not on the board, and one that the purse cannot pay: the board
    // comes back as it was, and nothing is paid or taken.
    server.act(kAccount, [](Request& request) { request.edit<Town>().copper = 559; });
    std::vector<std::string> logged;
    // The observer holds a reference to `logged`, so it must be removed before that vector goes
    // out of scope.
    engine::log::setObserver([&logged](engine::log::Level, std::string_view line) { logged.emplace_back(line); });
    for (const int order : {1, 9, 2}) {
        const std::string frame = site().insert(site().find(','), fmt::format(",{}", order));
        // The board is the last frame of the answer, whatever comes before it.
        EXPECT_EQ(board(ask("0213 " + frame).back()), "0/3 1:1* 2:2 3:1") << order;
    }
    engine::log::setObserver({});
    EXPECT_EQ(copper(), 559);
    EXPECT_EQ(amountIn(1), 7);
    // Rebuilds the log text, with the building id cut from the site before its comma.
    const auto refusal = [this](int order, std::string_view why) {
        return fmt::format("server: account 10001 does not finish order {} of storehouse {}: {}", order,
                           site().substr(0, site().find(',')), why);
    };
    // Other lines may be logged in between, so these three need only be among them.
    EXPECT_THAT(logged, testing::IsSupersetOf({HasSubstr(refusal(1, "it is finished already")),
                                               HasSubstr(refusal(9, "it is not on the board")),
                                               HasSubstr(refusal(2, "too little to pay"))}));
}

TEST_F(Orders, AnOrderWhoseRewardFindsNoRoomKeepsItsPriceAndStaysOpen) {
    board();
    server.act(kAccount, [](Request& request) { fillBackpack(request, 3001, {kWood}); });
    // Order 3 takes 10 jade and 2 wood, and pays 50 copper and 3 carrot seeds.
    const std::string order = "0213 " + site().insert(site().find(','), ",3");
    // The player is told why, and the client, which has paid, learns what it holds again.
    std::vector<std::string> logged;
    engine::log::setObserver([&logged](engine::log::Level, std::string_view line) { logged.emplace_back(line); });
    const std::vector<std::string> refused = ask(order);
    // Removed before the ASSERT below, which can leave the test early and would leave the observer
    // pointing at a dead vector.
    engine::log::setObserver({});
    EXPECT_THAT(logged, testing::Contains(HasSubstr("order 3 of storehouse")));
    EXPECT_THAT(logged, testing::Contains(HasSubstr("the backpack has no room for the reward")));
    ASSERT_THAT(refused, ElementsAre("0198 包袱已满！", StartsWith("0015 "), StartsWith("0024 "), StartsWith("0223 ")));
    EXPECT_EQ(Json::parse(refused[1].substr(5))["rechargeableCoin"].asInt(), 200);
    EXPECT_EQ(board(refused[3]), "0/3 1:1 2:2 3:1");
    // The wood is untouched: 3 + 9. Taking 2 from slot 0 would have left 1 there, so the price
    // would not have freed a slot.
    EXPECT_EQ(amountIn(0) + amountIn(1), 12);

    // Once the price empties a slot, the seeds go there.
    server.act(kAccount, [](Request& request) { request.edit<Backpack>().takeFrom(0, 1); });
    EXPECT_THAT(ask(order), ElementsAre(StartsWith("0089 "), StartsWith("0223 ")));
    EXPECT_EQ(board(), "0/3 1:1 2:2 3:1*");
    // These 3 are the carrot seeds in the emptied slot, not the wood that lay there at first.
    EXPECT_EQ(amountIn(0), 3);
    EXPECT_EQ(amountIn(1), 9);
}

// A board saved against rows that a later, shorter table no longer holds.
TEST(OrderSaves, AreDealtAgainFromTheTablesFirstRowWithTheRefreshesKept) {
    engine::Clock::drive(1'767'578'400'000'000);
    test::TemporaryFolder folder;
    const auto open = [&folder] {
        return std::make_unique<LocalServer>(
            Options{.dataFolder = folder.path(), .bakedFolder = {}, .developerCommands = true, .sendLoginCode = {}});
    };
    std::unique_ptr<LocalServer> server = open();
    Site storehouse;
    server->act("farmer", [&storehouse](Request& request) { storehouse = buildingsTagged(request, 82).at(0); });
    const std::string site = fmt::format("{},{}", storehouse.buildingId, storehouse.mapId);
    // Asks for a refresh at once, so orders 1 to 6 are used up before the save is altered.
    server->ask("farmer", "0214 " + site);
    // Closes this server before the next one opens the same folder.
    server.reset();
    // This server is a temporary that ends with the statement, so the altered board is on disk
    // before the next one reads it.
    open()->act("farmer", [&storehouse](Request& request) {
        // The board is keyed by map and then building, the reverse of their order in a frame.
        OrderBoard& saved = request.edit<OrderBoard>(storehouse.mapId, storehouse.buildingId);
        // One order's row lies beyond the table and the next row lies before its start, so both
        // ends are tried.
        saved.orders.at(1).row = 600;
        saved.nextRow = -4;
    });

    const Json reply = Json::parse(open()->ask("farmer", "0215 " + site).at(0).substr(5));
    std::vector<int> npcs;
    for (const Json& order : reply["listEntrusts"].items()) {
        npcs.push_back(order["npcId"].asInt());
    }
    // The same NPCs as on a new account's first board, so dealing began again at the first row.
    EXPECT_EQ(npcs, (std::vector<int>{1, 2, 1}));
    // The id counter was not reset with the rows: after 1 to 6, the new board begins at 7.
    EXPECT_EQ(reply["listEntrusts"].items()[0]["id"].asInt(), 7);
    EXPECT_EQ(reply["refreshCount"].asInt(), 1);
}

}  // namespace
}  // namespace server
