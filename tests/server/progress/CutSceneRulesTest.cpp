/*
 * Checks the requests that a story scene sends: the favour paid for a dialogue, a forced move of
 * the avatar, the opening's card, and the upgrade of the old home. Each test sends frames to a
 * LocalServer and reads the result from other frames or straight from the state. The server also
 * keeps a list of refused requests, and its length tells a refusal from a request that was
 * accepted without effect.
 */
#include <fmt/format.h>

#include <gmock/gmock.h>

#include "engine/core/Clock.h"
#include "server/LocalServer.h"
#include "server/rules/progress/Townsfolk.h"
#include "server/rules/world/Buildings.h"
#include "server/rules/world/World.h"
#include "tests/support/Folders.h"

namespace server {
namespace {

using Frames = std::vector<std::string>;
using engine::Json;

constexpr int kSmith = 2;
constexpr int kSmithsDialogue = 2202;

/// On the sample's world, whose smith pays five favour for his dialogue.
class CutSceneRules : public testing::Test {
protected:
    CutSceneRules() {
        engine::Clock::drive(1'767'578'400'000'000);
        Options options;
        options.dataFolder = folder.path();
        options.developerCommands = true;
        server.emplace(options);
    }
    void TearDown() override { EXPECT_EQ(server->problems(), Frames{}); }

    Frames ask(std::string_view frame) { return server->ask("ann", frame); }
    // Reads the favour as the client is told it, from the list of 0037. A resident who is not
    // listed gives -1, which no test expects.
    int favourOf(int npcId) {
        const Json list = Json::parse(ask("0037 ").at(0).substr(5));
        for (const Json& row : list.items()) {
            if (row["id"].asInt() == npcId) {
                return row["approve"].asInt();
            }
        }
        return -1;
    }
    Point whereabouts() {
        Point point;
        server->act("ann", [&](Request& request) { point = request.read<Whereabouts>(); });
        return point;
    }

    test::TemporaryFolder folder;
    std::optional<LocalServer> server;
};

TEST_F(CutSceneRules, AFavourDialoguePaysOnceAndOnlyWhenTheFavourHasBroughtItsShow) {
    // The smith's show comes at a favour of 20.
    const auto setFavour = [this](int favour) {
        server->act("ann", [favour](Request& request) { request.edit<Townsfolk>().resident(kSmith).favour = favour; });
    };
    // One below the 20 that the show needs, so the two calls of setFavour test both sides of the
    // limit.
    setFavour(19);
    EXPECT_THAT(ask("0379 2202,1"), testing::ElementsAre(testing::HasSubstr("ERROR"))) << "too early for the show";
    EXPECT_EQ(favourOf(kSmith), 19);
    setFavour(20);
    EXPECT_EQ(ask("0379 2202,1"), Frames{R"(0379 {"npcApprove":{"2":5},"cardApprove":{}})"});
    // Asking again, even with another answer, is accepted but pays nothing: both maps come back
    // empty and the favour stays at 20 + 5 = 25.
    EXPECT_EQ(ask("0379 2202,0"), Frames{R"(0379 {"npcApprove":{},"cardApprove":{}})"});
    EXPECT_EQ(favourOf(kSmith), 25);
    // A mission without a favour show, no mission, and no answer.
    EXPECT_THAT(ask("0379 2101,0"), testing::ElementsAre(testing::HasSubstr("ERROR")));
    EXPECT_THAT(ask("0379 9999,0"), testing::ElementsAre(testing::HasSubstr("ERROR")));
    EXPECT_THAT(ask(fmt::format("0379 {},-1", kSmithsDialogue)), testing::ElementsAre(testing::HasSubstr("ERROR")));
    // The early request and the three just above make four. The repeated dialogue is not among
    // them.
    EXPECT_EQ(server->refusals().size(), 4U);
}

TEST_F(CutSceneRules, AForcedPositionMovesTheAvatarOntoAnyMapThatItHas) {
    ask("0246 116,2066,538,1");
    const Point forced = whereabouts();
    EXPECT_EQ(std::tie(forced.mapId, forced.x, forced.y), std::tuple(116, 2066, 538));
    // One x to the left of the map, one far to its right, then a map that the town lacks. Each is
    // refused whole, so the avatar stays on map 116.
    ask("0246 6,-100,260,1");
    ask("0246 6,99999,260,1");
    ask("0246 77,100,100,1");
    EXPECT_EQ(whereabouts().mapId, 116) << "off the map, or a map that it lacks";
    EXPECT_EQ(server->refusals().size(), 3U);
}

TEST_F(CutSceneRules, TheOpeningsCardArrivesOnce) {
    // Returns how many cards with id 2 the town holds and the fragments of the last one found, or
    // a pair of zeros when there is none.
    const auto copiesAndFragments = [this] {
        const Json cards = Json::parse(ask("0016 ").at(0).substr(5));
        std::pair<int, int> found;
        for (const Json& card : cards.items()) {
            if (card["id"].asInt() == 2) {
                found = {found.first + 1, card["fragmentCount"].asInt()};
            }
        }
        return found;
    };
    // The new town has the card already, so the story brings its fragments; and only once, however often it is asked.
    ask("0382 ");
    EXPECT_EQ(copiesAndFragments(), std::pair(1, 10));
    ask("0382 ");
    ask("0382 ");
    EXPECT_EQ(copiesAndFragments(), std::pair(1, 10));
    // The second and third requests are refused. Had they counted, there would be 30 fragments and
    // not 10.
    EXPECT_EQ(server->refusals().size(), 2U);
}

TEST_F(CutSceneRules, TheShowMendsTheOldHomeWithItsOwnUpgradeAndCollection) {
    int homeId = 0;
    server->act("ann", [&](Request& request) {
        // Turns the finished home, item 22013, back into the old one, item 50007, and remembers
        // its building id for the upgrade request.
        for (auto& [id, building] : editMap(request, 5).buildings) {
            if (building.itemId == 22013) {
                building.itemId = 50007;
                homeId = id;
            }
        }
    });
    // Without a home on the map, the frames below would name building 0 and prove nothing.
    ASSERT_NE(homeId, 0);
    EXPECT_EQ(ask(fmt::format("0021 -1,104,5,{},0", homeId)), Frames{"0021 0"});
    EXPECT_EQ(server->refusals(), Frames{});
    const Frames collected = ask("0022 1");
    ASSERT_EQ(collected.size(), 1U);
    EXPECT_THAT(collected[0], testing::StartsWith("0022 1,5,"));
    EXPECT_THAT(collected[0], testing::HasSubstr(R"("typeId":22013)"));
    // Looks at the stored map as well, since the reply alone would not show that the building was
    // really changed back to 22013.
    server->act("ann", [&](Request& request) { EXPECT_EQ(readMap(request, 5).buildings.at(homeId).itemId, 22013); });
}

}  // namespace
}  // namespace server
