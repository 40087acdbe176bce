/*
 * Drives a local server frame by frame as one account, ann, and checks the trades of a bulletin
 * board and the text of a sign. The fixture writes both buildings straight into the farm's map;
 * the tests then send frames and look at the answers, the backpack and the list of refusals. The
 * clock is driven by hand, so a new day comes when a test advances it. Refused requests are
 * expected here, but teardown fails the test if the server has logged a problem.
 */
#include <fmt/format.h>

#include <gmock/gmock.h>

#include "engine/core/Clock.h"
#include "server/LocalServer.h"
#include "server/rules/belongings/Belongings.h"
#include "server/rules/world/Buildings.h"
#include "server/rules/world/World.h"
#include "tests/support/Folders.h"

namespace server {
namespace {

using Frames = std::vector<std::string>;
using engine::Json;
using testing::ElementsAre;

constexpr int kFarm = 5;
constexpr int kBoard = 900;
constexpr int kSign = 901;
constexpr int kWood = 12001;
constexpr int kStone = 12002;

/// The sample's bulletin board and town sign on the farm of an account with some wood.
class BoardRules : public testing::Test {
protected:
    BoardRules() {
        // Set before the server is made, so the server starts on the driven time and not on the
        // machine's.
        engine::Clock::drive(1'767'578'400'000'000);
        server.emplace(Options{.dataFolder = saves.path(), .bakedFolder = test::bakedFolder()});
        server->act("ann", [](Request& request) {
            for (const auto& [id, itemId] : {std::pair{kBoard, 22070}, {kSign, 26004}}) {
                Building building;
                building.itemId = itemId;
                // The row follows from the id, which keeps the two apart: 900 stands at {2, 2},
                // 901 at {2, 3}.
                building.cell = {2, 2 + id - kBoard};
                editMap(request, kFarm).buildings.emplace(id, building);
            }
        });
    }
    void TearDown() override { EXPECT_EQ(server->problems(), Frames{}); }

    Frames ask(std::string_view frame) { return server->ask("ann", frame); }
    int held(int itemId) {
        int count = 0;
        server->act("ann", [&](Request& request) { count = request.read<Backpack>().count(itemId); });
        return count;
    }
    // The first five characters, four digits and a space, are cut off before parsing. at(0) throws
    // when the server gave no answer, which fails the test.
    std::vector<int> offered() {
        const Frames answer = ask(fmt::format("0087 {},{}", kBoard, kFarm));
        std::vector<int> ids;
        const Json offers = Json::parse(answer.at(0).substr(5));
        for (const Json& offer : offers.items()) {
            ids.push_back(offer["id"].asInt());
        }
        return ids;
    }

    // Declared before the server, so it is destroyed after it and the folder outlives its user.
    test::TemporaryFolder saves;
    std::optional<LocalServer> server;
};

TEST_F(BoardRules, AnOfferIsTakenOnceADayAndOnlyWithItsGoods) {
    const Frames answer = ask(fmt::format("0087 {},{}", kBoard, kFarm));
    ASSERT_EQ(answer.size(), 1U);
    const Json first = Json::parse(answer[0].substr(5)).items().front();
    EXPECT_EQ(first["input"]["itemList"].items().front()["itemId"].asInt(), kWood);
    EXPECT_EQ(first["reward"]["itemList"].items().front()["amount"].asInt(), 3);
    EXPECT_THAT(offered(), ElementsAre(1, 2, 3, 4, 5, 6));

    const int wood = held(kWood);
    const int stone = held(kStone);
    ASSERT_GE(wood, 5) << "a new account has wood";
    EXPECT_THAT(ask("0086 1"), ElementsAre(R"(0089 {"itemList":[{"itemId":12002,"amount":3}]})"))
        << "the client has paid; it waits only for the goods";
    EXPECT_EQ(std::pair(held(kWood), held(kStone)), std::pair(wood - 5, stone + 3));
    EXPECT_THAT(offered(), ElementsAre(2, 3, 4, 5, 6));

    // Three different reasons to refuse: offer 1 is already taken today, the goods for 4 are
    // missing, and 77 is not on the list.
    EXPECT_THAT(ask("0086 1"), testing::IsEmpty());
    EXPECT_THAT(ask("0086 4"), testing::IsEmpty()) << "no eggs";
    EXPECT_THAT(ask("0086 77"), testing::IsEmpty());
    EXPECT_EQ(std::pair(held(kWood), held(kStone)), std::pair(wood - 5, stone + 3));
    // The count is exact, so it also shows that the successful trade and the listings were not
    // logged as refusals.
    EXPECT_EQ(server->refusals().size(), 3U);

    engine::Clock::advance(std::chrono::hours(24));
    EXPECT_THAT(offered(), ElementsAre(1, 2, 3, 4, 5, 6)) << "a new day";
}

TEST_F(BoardRules, OnlyABoardHasOffers) {
    EXPECT_THAT(ask(fmt::format("0087 {},{}", kSign, kFarm)), testing::IsEmpty());
    EXPECT_THAT(ask(fmt::format("0087 {},{}", kBoard + 9, kFarm)), testing::IsEmpty());

    server->act("ann", [](Request& request) {
        // Frame 0086 names an offer but no building, so each tagged board has to go before the
        // town counts as having none.
        for (const Site& board : buildingsTagged(request, 18)) {
            editMap(request, board.mapId).buildings.erase(board.buildingId);
        }
    });
    const int wood = held(kWood);
    EXPECT_THAT(ask("0086 1"), testing::IsEmpty()) << "a town without a board trades nothing";
    EXPECT_EQ(held(kWood), wood);
    EXPECT_THAT(server->refusals(), testing::Contains(testing::HasSubstr("the town has no bulletin board")));
}

TEST_F(BoardRules, ASignRefusesAForbiddenWordAndKeepsItsText) {
    EXPECT_THAT(ask(fmt::format("0095 {},{},你好，邻居", kSign, kFarm)),
                ElementsAre(fmt::format("0095 {},{},你好，邻居", kSign, kFarm)));
    EXPECT_THAT(ask(fmt::format("0095 {},{},你是笨蛋", kSign, kFarm)), ElementsAre("0095 ERROR"));
    EXPECT_THAT(ask(fmt::format("0094 {},{}", kSign, kFarm)),
                ElementsAre(fmt::format("0094 {},{},你好，邻居", kSign, kFarm)));
    EXPECT_THAT(ask(fmt::format("0095 {},{},一二三四五六七八九", kSign, kFarm)),
                ElementsAre(fmt::format("0095 {},{},一二三四五六七八", kSign, kFarm)))
        << "cut to the sign's eight";
    // Without the three control characters ten remain, and eight of them are kept. Cutting first
    // would leave only 一,二三四. The comma inside the text survives, as only the first two commas
    // separate fields.
    EXPECT_THAT(ask(fmt::format("0095 {},{},一,二\n三\t四\u0085五六七八九", kSign, kFarm)),
                ElementsAre(fmt::format("0095 {},{},一,二三四五六七", kSign, kFarm)))
        << "control characters are dropped before the cut, as the sign board drops them";
}

}  // namespace
}  // namespace server
