#include <deque>

#include "engine/core/Clock.h"
#include "engine/io/Gzip.h"
#include "server/core/Crypto.h"
#include "server/rules/mines/Mines.h"
#include "server/rules/snares/Snares.h"
#include "server/rules/world/Buildings.h"
#include "tests/support/server/WorldTest.h"

namespace server {
namespace {

using namespace std::chrono_literals;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

using Maps = WorldTest;

/// The cells that can be walked to, and the ones beside them. Portals end a walk.
std::set<Cell> reachFrom(const Grid& grid, Cell start) {
    std::set<Cell> seen{start};
    for (std::deque<Cell> queue{start}; !queue.empty(); queue.pop_front()) {
        const auto [col, row] = queue.front();
        for (const Cell next : {Cell{col + 1, row}, Cell{col - 1, row}, Cell{col, row + 1}, Cell{col, row - 1}}) {
            const Block& block = grid.at(next);
            if (seen.insert(next).second && !block.blocked && !block.locked && block.occupant != Occupant::Portal) {
                queue.push_back(next);
            }
        }
    }
    return seen;
}

TEST_F(Maps, EveryPortalAndBuildingCanBeWalkedToFromTheStart) {
    act([](Request& request) {
        const World& world = request.read<World>();
        std::set<int> passed;
        std::set<int> visited;
        std::deque<Point> arrivals{request.read<Whereabouts>()};
        // A ticket takes the player through the mine entrance, and the stairs or the lift down to each layer.
        for (const auto& [mapId, entry] : ById<World::MapEntry>(world.maps)) {
            for (const auto& [id, building] : readMap(request, mapId).buildings) {
                if (building.itemId == kMineEntranceItemId) {
                    passed.insert(building.portalId);
                    arrivals.push_back(world.portals.at(building.portalId).destination);
                }
            }
        }
        for (const Layout& layout : request.tables.get<Atlas>().layouts) {
            if (layout.mine) {
                arrivals.push_back(Point::centreOf(layout.mapId, layout.arrival));
            }
        }
        for (; !arrivals.empty(); arrivals.pop_front()) {
            const Point here = arrivals.front();
            const Grid grid(request, here.mapId);
            EXPECT_FALSE(grid.at(here.cell()).blocked || grid.at(here.cell()).occupant != Occupant::None) << here.mapId;
            visited.insert(here.mapId);
            std::set<int> buildings;
            for (const Cell cell : reachFrom(grid, here.cell())) {
                const Block& block = grid.at(cell);
                if (block.occupant == Occupant::Building) {
                    buildings.insert(block.id);
                } else if (block.occupant == Occupant::Portal && passed.insert(block.id).second) {
                    arrivals.push_back(world.portals.at(block.id).destination);
                    const int twin = block.id % 2 == 1 ? block.id + 1 : block.id - 1;
                    EXPECT_EQ(world.portals.at(twin).destination.mapId, here.mapId);
                }
            }
            for (const auto& [id, building] : readMap(request, here.mapId).buildings) {
                const bool isBush = placedAs(building.itemId) == Placed::Bush;
                EXPECT_TRUE(isBush || buildings.contains(id)) << building.itemId << " on map " << here.mapId;
            }
        }
        EXPECT_EQ(passed.size(), world.portals.size());
        EXPECT_THAT(visited,
                    ElementsAre(3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 101, 116, 132, 133, 134, 135, 136, 137, 20001));
    });
}

TEST_F(Maps, ACellTravelsInTwelveBytes) {
    const auto bytesAt = [&](int mapId, int width, Cell cell) {
        const std::string answer = ask(fmt::format("0002 {}", mapId)).at(0);
        const std::string grid =
            engine::gzip::decompress(crypto::fromBase64(answer.substr(answer.find(',') + 1))).value();
        return fmt::format("{:02x}", fmt::join(grid.substr(12 * (cell.row * width + cell.col), 12), ""));
    };
    act([](Request& request) { editMap(request, kFarm).roads[{57, 17}] = 25013; });
    EXPECT_EQ(bytesAt(kFarm, 80, {57, 17}), "010000000103000000000000") << "grass under road 13";
    EXPECT_EQ(bytesAt(kFarm, 80, {45, 19}), "830000004000000000000000") << "the pond";
    EXPECT_EQ(bytesAt(kFarm, 80, {49, 19}), "010000004000000000000000") << "its bank";
    EXPECT_EQ(bytesAt(kHome, 15, {5, 6}), "060000004000010000000000") << "the carpet's far corner";
    EXPECT_EQ(bytesAt(kHome, 15, {7, 2}), "860d08004000000000000100") << "the picture on the eighth wall";
}

// The list keeps each map's record while the sections that its grid is worked out of stay as they were: after every
// kind of change, it is what a server that has just started answers.
TEST_F(Maps, TheListOfMapsFollowsEveryChangeToAGrid) {
    const auto listed = [&] { return ask("0068 ").at(0); };
    const auto expectAsAfterARestart = [&](std::string_view change) {
        const std::string running = listed();
        restart();
        EXPECT_EQ(running, listed()) << change;
    };
    const std::string first = listed();
    EXPECT_EQ(listed(), first);

    ask("0163 57,17,3");
    EXPECT_NE(listed(), first) << "new water";
    expectAsAfterARestart("new water");
    listed();
    act([](Request& request) { editMap(request, kFarm).roads[{58, 17}] = 25013; });
    expectAsAfterARestart("a road");
    listed();
    act([](Request& request) {
        request.edit<Snares>().cages[1] = {.itemId = 6001, .mapId = kFarm, .cell = {45, 19}, .start = request.now};
    });
    expectAsAfterARestart("a cage");
    listed();
    act([](Request& request) {
        request.edit<World>().unlockedAreas.insert(request.tables.get<Atlas>().areas.begin()->first);
    });
    expectAsAfterARestart("an area bought");

    const std::string kept = listed();
    EXPECT_THROW(act([](Request& request) {
                     editMap(request, kFarm).roads[{59, 17}] = 25013;
                     refuse("rolled back");
                 }),
                 std::exception);
    EXPECT_EQ(listed(), kept) << "a change rolled back";
}

TEST_F(Maps, APositionOnAPortalIsAnsweredWithTheOtherSide) {
    EXPECT_THAT(ask("0001 6500,2000"), ElementsAre("0001 5,6500,2000"));
    EXPECT_THAT(ask("0001 -1,2000"), ElementsAre("0001 5,6500,2000"));
    EXPECT_THAT(ask("0001 6500,12800"), ElementsAre("0001 5,6500,2000"));
    EXPECT_THAT(ask("0001 6464,1900"), ElementsAre("0001 101,960,1216"));
    restart();
    EXPECT_THAT(ask("0025 "), ElementsAre("0025 101,960,1216"));
    EXPECT_THAT(ask("0001 960,1290"), ElementsAre("0001 5,6464,2016"));
    EXPECT_THAT(ask("0001 5100,200"), ElementsAre("0001 7,3904,3904"));
}

TEST_F(Maps, ATeleportCircleWorksOnceItIsOpened) {
    const int circle = get("0334 5")[0]["id"].asInt();
    goTo(7, {30, 20});
    EXPECT_THAT(ask(fmt::format("0319 5,{}", circle)), IsEmpty());
    goTo(kFarm, {54, 29});
    ask(fmt::format("0347 {}", circle));
    EXPECT_FALSE(get("0334 5")[0]["unlock"].asBool()) << "it is no mailbox";
    ask(fmt::format("0330 {}", circle));
    EXPECT_TRUE(get("0334 5")[0]["unlock"].asBool());
    goTo(7, {30, 20});
    EXPECT_THAT(ask(fmt::format("0319 5,{}", circle)), ElementsAre("0001 5,6976,3648", "0319 OK"));
}

TEST_F(Maps, AnAreaIsBoughtOnceForItsWholePrice) {
    act([](Request& request) { editMap(request, kFarm).farmland.insert({41, 56}); });
    EXPECT_THAT(use(8006, {41, 56}), ElementsAre("0003 ERROR"));
    EXPECT_THAT(ask("0300 1"), IsEmpty()) << "too little beauty";
    EXPECT_THAT(ask("0299 "), ElementsAre("0299 []"));

    act([](Request& request) { addBeauty(request, 10); });
    EXPECT_THAT(ask("0300 1"), Contains("0301 1"));
    EXPECT_THAT(ask("0300 1"), IsEmpty());
    EXPECT_THAT(ask("0299 "), ElementsAre("0299 [1]"));
    EXPECT_EQ(get("0015 ")["money"].asInt(), 200);
    EXPECT_EQ(get("0015 ")["experience"]["value"].asInt(), 40);
    EXPECT_EQ(inBackpack(12001), 0);
    EXPECT_THAT(use(8006, {41, 56}), Contains(testing::StartsWith("0249 ")));
}

TEST_F(Maps, NewWaterBlocksItsCellAndSpoilsItsBanksForFarming) {
    ask("0163 57,17,3");
    EXPECT_TRUE(blockAt({57, 17}).blocked);
    EXPECT_THAT(use(2001, {58, 18}), ElementsAre("0003 ERROR"));
    ask("0163 57,17,1");
    EXPECT_FALSE(blockAt({57, 17}).blocked);
    EXPECT_THAT(use(2001, {58, 18}), IsEmpty());
    ask("0163 48,14,3");
    EXPECT_EQ(blockAt({48, 14}).ground, Ground::Grass) << "under the home";
}

TEST_F(Maps, ADropIsPickedUpOnceAndOnlyWhileItLasts) {
    act([](Request& request) { dropItems(request, kFarm, {57, 17}, {{12002, 3}, {12004, 1}}); });
    restart();
    EXPECT_EQ(get("0030 5").size(), 2U);
    ask("0004 1");
    ask("0004 1");
    EXPECT_EQ(inBackpack(12002), 3);
    engine::Clock::advance(25h);
    ask("0004 2");
    EXPECT_EQ(inBackpack(12004), 0);
    EXPECT_THAT(ask("0030 5"), ElementsAre("0030 5,[]"));
}

}  // namespace
}  // namespace server
