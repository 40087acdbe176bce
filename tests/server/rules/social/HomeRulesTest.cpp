#include <fmt/format.h>

#include "server/rules/belongings/Roster.h"
#include "server/rules/social/GameBox.h"
#include "server/rules/social/Home.h"
#include "server/rules/social/Team.h"
#include "server/rules/world/World.h"
#include "tests/support/server/ServerTest.h"

namespace server {
namespace {

/// The farmer, bob and cat in one team; bob plays on a connection, cat has none.
class HomeRules : public ServerTest {
protected:
    void SetUp() override {
        logIn(bob, "bob");
        bobId = userIdOf("bob");
        catId = userIdOf("cat");
        act([&](Request& request) {
            TeamState team = request.read<TeamState>();
            team.members = {request.userId(), bobId, catId};
            for (const int member : team.members) {
                request.onAccount(member).edit<TeamState>() = team;
            }
        });
    }
    void TearDown() override { EXPECT_EQ(local->problems(), Frames{}); }

    void standAt(std::string_view account, int mapId, int x, int y) {
        local->act(account, [&](Request& request) {
            static_cast<Point&>(request.edit<Whereabouts>()) = {mapId, x, y};
        });
    }
    int cardOf(std::string_view account) {
        int card = 0;
        local->act(account, [&](Request& request) { card = request.read<Roster>().currentCardId; });
        return card;
    }

    std::optional<Socket> bob;
    int bobId = 0;
    int catId = 0;
};

TEST_F(HomeRules, TheListHoldsTheConnectedTeammatesInTheHome) {
    EXPECT_EQ(get("0275 "), Json::array()) << "bob stands on his farm";
    standAt("bob", kTeamHomeMapId, 640, 1280);
    standAt("cat", kTeamHomeMapId, 700, 1280);
    const Json list = get("0275 ");
    ASSERT_EQ(list.items().size(), 1u) << "cat is not connected";
    EXPECT_EQ(list[0]["uid"].asInt(), bobId);
    EXPECT_EQ(list[0]["mapIndex"].asInt(), kTeamHomeMapId);
    EXPECT_EQ(list[0]["cardId"].asInt(), cardOf("bob"));
    EXPECT_EQ(list[0]["position"]["x"].asInt(), 640);
}

TEST_F(HomeRules, AWalkInTheHomeIsShownToTheTeammatesThere) {
    standAt(kAccount, kTeamHomeMapId, 900, 1400);
    act([](Request& request) { showWhereabouts(request, kTeamHomeMapId); });
    EXPECT_THAT(bob->heard(), testing::Not(testing::Contains(testing::StartsWith("0274 ")))) << "bob is elsewhere";

    standAt("bob", kTeamHomeMapId, 640, 1280);
    act([](Request& request) { showWhereabouts(request, kTeamHomeMapId); });
    Frames told = bob->heard();
    std::erase_if(told, [](const std::string& frame) { return !frame.starts_with("0274 "); });
    ASSERT_EQ(told.size(), 1u);
    const Json position = Json::parse(told[0].substr(5));
    EXPECT_EQ(position["position"]["x"].asInt(), 900);
    EXPECT_EQ(position["mapIndex"].asInt(), kTeamHomeMapId);

    standAt(kAccount, 5, 900, 1400);
    act([](Request& request) { showWhereabouts(request, 5); });
    told = bob->heard();
    EXPECT_THAT(told, testing::Not(testing::Contains(testing::StartsWith("0274 ")))) << "a walk elsewhere is the box's";
}

}  // namespace
}  // namespace server
