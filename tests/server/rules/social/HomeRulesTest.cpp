/*
 * Covers the shared home of a team: who is shown there, the way in and out through the gathering
 * place, visits to a teammate's home and the rights a host grants. The fixture writes team, places
 * and guest state directly into the saves, so a test can begin in the middle of a situation
 * without walking there. Two things decide most outcomes: where a player stands, and the host in
 * the guest state, which is 0 at home. Since bob alone has a socket, pushes are checked on him.
 */
#include <fmt/format.h>

#include "server/rules/belongings/Roster.h"
#include "server/rules/social/GameBox.h"
#include "server/rules/social/Home.h"
#include "server/rules/social/Team.h"
#include "server/rules/world/Buildings.h"
#include "server/rules/world/Guests.h"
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
            // Each member's save holds its own copy of the team, so all three are written;
            // changing only the farmer's would leave the accounts disagreeing.
            for (const int member : team.members) {
                request.onAccount(member).edit<TeamState>() = team;
            }
        });
    }
    void TearDown() override { EXPECT_EQ(local->problems(), Frames{}); }

    // Moves the account without a walk, so no frame is sent and nobody is told. The cast assigns
    // only the Point part of the state and leaves its other fields as they are.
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

    Point whereabouts(std::string_view account = kAccount) {
        Point point;
        local->act(account, [&](Request& request) { point = request.read<Whereabouts>(); });
        return point;
    }
    // Gives 0 for a player who is nobody's guest.
    int hostOf(std::string_view account = kAccount) {
        int host = 0;
        local->act(account, [&](Request& request) { host = request.read<Guest>().host; });
        return host;
    }
    /// The gathering place of the town, and a cell of its open front, within its bottom row.
    std::pair<Site, Cell> gatheringPlace() {
        std::pair<Site, Cell> found;
        // The ASSERT sits inside the lambda because it can only be used where nothing is returned.
        // If it fails, found keeps its zeros, and the caller's own checks run on those.
        act([&](Request& request) {
            const std::vector<Site> places = buildingsTagged(request, 93);
            ASSERT_EQ(places.size(), 1u);
            const Cell anchor = findBuilding(request, places.front()).cell;
            found = {places.front(), {anchor.col + 2, anchor.row}};
        });
        return found;
    }

    /// The JSON of the reply of that command among the answers; null when there is none.
    static Json replyOf(const Frames& answers, std::string_view command) {
        // Searched by command, as pushes may stand among the answers. The space is part of the
        // match, and size() + 1 skips the command together with it.
        const auto reply = std::ranges::find_if(
            answers, [&](const std::string& frame) { return frame.starts_with(fmt::format("{} ", command)); });
        return reply == answers.end() ? Json() : Json::parse(reply->substr(command.size() + 1));
    }

    std::optional<Socket> bob;
    int bobId = 0;
    int catId = 0;
};

TEST_F(HomeRules, TheListHoldsTheConnectedTeammatesInTheHome) {
    EXPECT_EQ(get("0275 "), Json::array()) << "bob stands on his farm";
    standAt("bob", kTeamHomeMapId, 640, 1280);
    standAt("cat", kTeamHomeMapId, 700, 1280);
    // The farmer himself has not been moved into the home: the list depends on where the teammates
    // stand, not on who asks.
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
    // Other pushes may reach bob as well, so only the home's frames are kept before they are
    // counted.
    std::erase_if(told, [](const std::string& frame) { return !frame.starts_with("0274 "); });
    ASSERT_EQ(told.size(), 1u);
    const Json position = Json::parse(told[0].substr(5));
    EXPECT_EQ(position["position"]["x"].asInt(), 900);
    EXPECT_EQ(position["mapIndex"].asInt(), kTeamHomeMapId);

    // The other way round from the first case: now bob is in the home and the walker is not. Both
    // have to be there for 0274.
    standAt(kAccount, 5, 900, 1400);
    act([](Request& request) { showWhereabouts(request, 5); });
    told = bob->heard();
    EXPECT_THAT(told, testing::Not(testing::Contains(testing::StartsWith("0274 ")))) << "a walk elsewhere is the box's";
}

TEST_F(HomeRules, TheGatheringPlaceLeadsIntoTheHomeAndBack) {
    const auto [place, front] = gatheringPlace();
    ASSERT_EQ(place.mapId, 7);
    // The centre of the front cell, so the player is clearly inside it and not on an edge between
    // two cells.
    const Point door = Point::centreOf(place.mapId, front);
    standAt(kAccount, door.mapId, door.x, door.y);
    const Frames answers = ask(fmt::format("0273 {},{}", place.mapId, place.buildingId));
    const Point inside = whereabouts();
    EXPECT_EQ(inside.mapId, kTeamHomeMapId);
    // Column 23, row 45 is where one arrives. It lies three rows above the cell used for leaving,
    // so arriving does not already put the player at the way out.
    EXPECT_EQ(inside.cell(), (Cell{23, 45}));
    const Json place131 = replyOf(answers, "0273");
    EXPECT_EQ(place131["mapIndex"].asInt(), kTeamHomeMapId);
    EXPECT_EQ(place131["position"]["x"].asInt(), inside.x);
    EXPECT_EQ(place131["position"]["y"].asInt(), inside.y);

    // Cells are 128 units wide and 64 reaches the middle: column 23, row 48 is x 3008, y 6208.
    standAt(kAccount, kTeamHomeMapId, 23 * 128 + 64, 48 * 128 + 64);
    const Json back = replyOf(ask("0276 "), "0276");
    const Point outside = whereabouts();
    EXPECT_EQ(outside.mapId, place.mapId);
    // With the front in row 10, the player has to come out in row 12 or lower.
    EXPECT_GT(outside.cell().row, front.row + 1) << "below the front, where nothing sends the player in again";
    EXPECT_EQ(back["mapIndex"].asInt(), outside.mapId);
    EXPECT_EQ(back["position"]["x"].asInt(), outside.x);
}

// Each is logged, answered with nothing, and leaves the player where it stood.
TEST_F(HomeRules, TheWayInAndOutAreRefusedAwayFromThem) {
    const auto [place, front] = gatheringPlace();
    const Point door = Point::centreOf(place.mapId, front);
    int hotel = 0;
    act([&](Request& request) {
        // Looks up a real building of the same map that is no gathering place, so that case fails
        // on the kind of building and not on a missing one.
        for (const auto& [id, building] : readMap(request, 7).buildings) {
            hotel = building.itemId == 22028 ? id : hotel;
        }
    });
    struct Case {
        const char* what;
        Point standing;
        std::string frame;
        bool asGuest = false;
    };
    // Each case spoils one condition and keeps the rest fitting where it can. The guest, for
    // example, stands on the right cell and names the right building, so only being a guest can
    // cause the refusal.
    const Case cases[] = {
        {"two cells off the front", {7, door.x, door.y + 2 * 128}, fmt::format("0273 7,{}", place.buildingId)},
        {"another map", {5, door.x, door.y}, fmt::format("0273 5,{}", place.buildingId)},
        {"no gathering place", {7, door.x, door.y}, fmt::format("0273 7,{}", hotel)},
        {"no building", {7, door.x, door.y}, "0273 7,999"},
        {"a guest", {7, door.x, door.y}, fmt::format("0273 7,{}", place.buildingId), true},
        {"out of the home", {7, door.x, door.y}, "0276 "},
        {"not at the way out", {kTeamHomeMapId, 23 * 128 + 64, 45 * 128 + 64}, "0276 "},
    };
    for (const Case& refused : cases) {
        standAt(kAccount, refused.standing.mapId, refused.standing.x, refused.standing.y);
        // Written for each case, with 0 for the others, so the guest case does not carry over into
        // those after it.
        act([&](Request& request) { request.edit<Guest>().host = refused.asGuest ? bobId : 0; });
        // Refusals pile up over the loop, so each case is measured against the count just before
        // its own frame.
        const std::size_t before = local->refusals().size();
        EXPECT_EQ(ask(refused.frame), Frames{}) << refused.what;
        EXPECT_EQ(local->refusals().size(), before + 1) << refused.what;
        const Point after = whereabouts();
        EXPECT_EQ(std::tie(after.mapId, after.x, after.y),
                  std::tie(refused.standing.mapId, refused.standing.x, refused.standing.y))
            << refused.what;
    }
}

TEST_F(HomeRules, AGuestLeavesTheHomeIntoItsHostsTown) {
    // Column 22 also counts as the way out, next to the column 23 used above.
    standAt(kAccount, kTeamHomeMapId, 22 * 128 + 64, 48 * 128 + 64);
    act([&](Request& request) { becomeGuest(request, bobId); });
    EXPECT_TRUE(replyOf(ask("0276 "), "0276").isObject());
    EXPECT_EQ(whereabouts().mapId, 7);
    // Map 7 exists in each town, so the map alone does not tell whose it is; the host that is kept
    // does.
    EXPECT_EQ(hostOf(), bobId) << "still a guest";
}

TEST_F(HomeRules, AMirrorTakesThePlayerIntoATeammatesHome) {
    standAt(kAccount, 5, 640, 640);
    EXPECT_EQ(ask(fmt::format("0272 {}", bobId)), Frames{"0272 ERROR"}) << "the mirrors stand in the home";
    standAt(kAccount, kTeamHomeMapId, 640, 640);
    EXPECT_EQ(ask("0272 4242"), Frames{"0272 ERROR"}) << "a stranger";
    // Neither failed attempt may leave a host behind, or the player would be a guest without
    // having gone anywhere.
    EXPECT_EQ(hostOf(), 0);

    EXPECT_EQ(get("0270 "), Json::array()) << "at home";
    EXPECT_EQ(ask(fmt::format("0272 {}", bobId)), Frames{"0272 OK"});
    EXPECT_EQ(hostOf(), bobId);
    EXPECT_EQ(get("0270 "), Json::array());
    int farmerId = 0;
    act([&](Request& request) { farmerId = request.userId(); });
    // Grants lie in the host's save under the guest's id, so they are written on bob's account and
    // read by the farmer.
    local->act("bob", [&](Request& request) { request.edit<TeamFellows>().grants[farmerId] = {"LEVEL_2", "LEVEL_3"}; });
    EXPECT_EQ(get("0270 "), Json::arrayOf(std::vector<std::string>{"LEVEL_2", "LEVEL_3"}));

    // No return home is needed in between. The rights follow the new host at once: bob's two
    // grants no longer count.
    EXPECT_EQ(ask(fmt::format("0272 {}", catId)), Frames{"0272 OK"}) << "from one member's home into another's";
    EXPECT_EQ(hostOf(), catId);
    EXPECT_EQ(get("0270 "), Json::array()) << "cat grants nothing";
}

TEST_F(HomeRules, TheHostsNewGrantsReachItsGuestThere) {
    int farmerId = 0;
    act([&](Request& request) {
        farmerId = request.userId();
        addIntimacy(request, farmerId, bobId, 200);
    });
    local->act("bob", [&](Request& request) { request.edit<Guest>().host = catId; });
    bob->heard();
    ask(fmt::format("0269 {},LEVEL_2,1", bobId));
    // The grant itself is stored although nothing is pushed: LEVEL_2 turns up in the next list bob
    // receives.
    EXPECT_THAT(bob->heard(), testing::Not(testing::Contains(testing::StartsWith("0271 ")))) << "bob is in cat's home";

    local->act("bob", [&](Request& request) { request.edit<Guest>().host = farmerId; });
    ask(fmt::format("0269 {},LEVEL_3,1", bobId));
    // The push carries the whole list of rights and not the change, so the guest can simply
    // replace what it had.
    EXPECT_THAT(bob->heard(), testing::Contains(R"(0271 ["LEVEL_2","LEVEL_3"])"));
    // The last field switches the right: 1 grants it, 0 takes it back.
    ask(fmt::format("0269 {},LEVEL_2,0", bobId));
    EXPECT_THAT(bob->heard(), testing::Contains(R"(0271 ["LEVEL_3"])"));
}

}  // namespace
}  // namespace server
