/*
 * Checks the maps from three sides: the grid as rules see it within a request, the frames that the
 * map commands answer, and what remains of both after a restart. The two helpers work on a Grid:
 * one spreads out from a cell to find what can be reached, the other looks for room for a chest.
 * The tests change state with act or with commands and then ask again; several restart the server
 * in between, to show that the answer comes from saved state and not from what was held in memory.
 */
#include <deque>
#include <functional>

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
            // Cells beside the edge are looked up too, such as column -1 next to column 0. The
            // grid has to answer those as blocked or locked, or the walk would have no end.
            const Block& block = grid.at(next);
            // The insert stands first in the condition, so a blocked, locked or portal cell still
            // counts as reached but is not walked through. With a portal at (6, 5) beside a start
            // at (5, 5), (6, 5) is in the result, and (7, 5) only if another way leads there.
            if (seen.insert(next).second && !block.blocked && !block.locked && block.occupant != Occupant::Portal) {
                queue.push_back(next);
            }
        }
    }
    return seen;
}

/// On the first cells of the map that the chest's footprint finds bare.
void addChestOnFreeGround(Request& request, int mapId) {
    // Borrows the item id of the first box in the world, so the account must own at least one.
    const int itemId = request.read<World>().boxes.begin()->second.itemId;
    const Footprint& footprint = request.tables.get<Atlas>().footprint(itemId);
    const Grid grid(request, mapId);
    for (int row = 0; row < grid.height(); ++row) {
        for (int col = 0; col < grid.width(); ++col) {
            // The footprint is tried with its corner on each cell, row by row. One cell that is
            // occupied, blocked, locked or paved rules the corner out, and the first corner that
            // passes takes the chest and ends the search.
            bool bare = true;
            footprint.forEach({col, row}, [&](Cell cell, char) {
                const Block& block = grid.at(cell);
                bare &= block.occupant == Occupant::None && !block.blocked && !block.locked && block.road == 0;
            });
            if (bare) {
                return addChest(request, mapId, itemId, {col, row});
            }
        }
    }
    FAIL() << "no bare ground on map " << mapId;
}

TEST_F(Maps, EveryPortalAndBuildingCanBeWalkedToFromTheStart) {
    act([](Request& request) {
        const World& world = request.read<World>();
        std::set<int> passed;
        std::set<int> visited;
        // The points where a walk begins, at first the player's own position. Each portal met for
        // the first time adds its destination, so the search spreads from map to map until no new
        // portal turns up.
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
                    // Noted when a walk touches any cell of the building, since reachFrom also
                    // reports the cells that stop it.
                    buildings.insert(block.id);
                } else if (block.occupant == Occupant::Portal && passed.insert(block.id).second) {
                    arrivals.push_back(world.portals.at(block.id).destination);
                    // Portals come in pairs of an odd id and the even id after it: the twin of 7
                    // is 8, and the twin of 8 is 7. The twin has to lead back to the map that the
                    // portal was found on.
                    const int twin = block.id % 2 == 1 ? block.id + 1 : block.id - 1;
                    EXPECT_EQ(world.portals.at(twin).destination.mapId, here.mapId);
                }
            }
            for (const auto& [id, building] : readMap(request, here.mapId).buildings) {
                const bool isBush = placedAs(building.itemId) == Placed::Bush;
                EXPECT_TRUE(isBush || buildings.contains(id)) << building.itemId << " on map " << here.mapId;
            }
        }
        // The mine entrances' portals were put in by hand above, so the count covers every portal
        // of the world.
        EXPECT_EQ(passed.size(), world.portals.size());
        // The set is sorted, so the ids stand in ascending order. A new map that can be reached
        // has to be added here.
        EXPECT_THAT(visited,
                    ElementsAre(3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 101, 116, 132, 133, 134, 135, 136, 137, 20001));
    });
}

TEST_F(Maps, ACellTravelsInTwelveBytes) {
    const auto bytesAt = [&](int mapId, int width, Cell cell) {
        const std::string answer = ask(fmt::format("0002 {}", mapId)).at(0);
        // The grid is the part after the first comma, base64 over gzip.
        const std::string grid =
            engine::gzip::decompress(crypto::fromBase64(answer.substr(answer.find(',') + 1))).value();
        // Cells lie row after row, so the caller has to give the map's width. On the farm, (57,
        // 17) is cell 17 * 80 + 57 = 1417, whose twelve bytes begin at 17004; they are returned as
        // 24 hex digits.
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
    const int farmerId = userIdOf(kAccount);
    // Takes a plain function pointer, so only lambdas without captures fit. The change made by the
    // neighbour captures farmerId and is therefore written out in full.
    const auto acting = [this](void (*rule)(Request&)) { return [this, rule] { act(rule); }; };
    // The changes run in this order on one server and pile up. Each road needs a cell of its own,
    // since laying the same road twice would leave the list as it was.
    const std::pair<std::string_view, std::function<void()>> changes[] = {
        {"new water", [&] { ask("0163 57,17,3"); }},
        {"a road", acting([](Request& request) {
             editMap(request, kFarm).roads[{58, 17}] = 25013;
         })},
        {"a cage", acting([](Request& request) {
             request.edit<Snares>().cages[1] = {.itemId = 6001, .mapId = kFarm, .cell = {45, 19}, .start = request.now};
         })},
        {"a chest", acting([](Request& request) { addChestOnFreeGround(request, kFarm); })},
        {"a rock broken in the mines", acting([](Request& request) {
             // Takes the first layout that has a mine and, in it, the first cell still standing;
             // both have to exist.
             const auto layer = std::ranges::find_if(request.tables.get<Atlas>().layouts,
                                                     [](const Layout& layout) { return layout.mine.has_value(); });
             MineLayer& mine = editMineLayer(request, layer->mapId);
             std::ranges::find_if(mine.cells, &MineCell::standing)->hp = 0;
         })},
        {"a road laid by a request of another account",
         [&] {
             local->act("neighbour", [farmerId](Request& request) {
                 editMap(request.onAccount(farmerId), kFarm).roads[{59, 17}] = 25013;
             });
         }},
    };
    for (const auto& [change, make] : changes) {
        const std::string before = listed();
        // Two lists in a row must match, so that a difference after make() can come only from the
        // change. Comparing inside EXPECT_TRUE keeps the long lists out of a failure's message,
        // which names the change instead.
        EXPECT_TRUE(listed() == before) << change;
        make();
        const std::string after = listed();
        EXPECT_FALSE(after == before) << change;
        restart();
        EXPECT_TRUE(listed() == after) << change << ", after a restart";
    }

    const std::string kept = listed();
    // The road is laid before refuse throws, so the list stays the same only if the edit is undone
    // and nothing worked out from it is kept.
    EXPECT_THROW(act([](Request& request) {
                     editMap(request, kFarm).roads[{60, 17}] = 25013;
                     refuse("rolled back");
                 }),
                 std::exception);
    EXPECT_TRUE(listed() == kept) << "a change rolled back";
}

// A large frame goes packed, and a packing kept serves only the same bytes again, to whichever connection.
TEST_F(Maps, EachConnectionIsSentItsOwnListOfMapsPacked) {
    std::optional<Socket> farmer;
    std::optional<Socket> neighbour;
    logIn(farmer, kAccount);
    logIn(neighbour, "neighbour");
    farmer->heard();
    const auto listedTo = [](Socket& socket) {
        const Frames frames = socket.asks("0068 ");
        EXPECT_EQ(frames.size(), 1U);
        // A frame that is not gzip turns into the text "not packed", which fails the comparisons
        // that follow, as does an empty text when no frame came.
        return frames.empty() ? "" : engine::gzip::decompress(frames.back()).value_or("not packed");
    };
    const std::string neighbours = local->ask("neighbour", "0068 ").at(0);
    const std::string first = listedTo(*farmer);
    EXPECT_TRUE(first == ask("0068 ").at(0));
    EXPECT_TRUE(listedTo(*neighbour) == neighbours);
    EXPECT_TRUE(listedTo(*farmer) == first) << "asked again";

    // Both connections have been served a packed list by now. The change to the farmer's ground
    // must renew the farmer's and leave the neighbour's alone.
    farmer->asks("0163 57,17,3");
    const std::string changed = listedTo(*farmer);
    EXPECT_FALSE(changed == first);
    EXPECT_TRUE(changed == ask("0068 ").at(0));
    EXPECT_TRUE(listedTo(*neighbour) == neighbours) << "the neighbour's farm is as it was";
}

TEST_F(Maps, APositionOnAPortalIsAnsweredWithTheOtherSide) {
    // The first position is accepted. The next two are off the map and are answered with that last
    // good one, and the fourth is on a portal and is answered with a place on map 101.
    EXPECT_THAT(ask("0001 6500,2000"), ElementsAre("0001 5,6500,2000"));
    EXPECT_THAT(ask("0001 -1,2000"), ElementsAre("0001 5,6500,2000"));
    EXPECT_THAT(ask("0001 6500,12800"), ElementsAre("0001 5,6500,2000"));
    EXPECT_THAT(ask("0001 6464,1900"), ElementsAre("0001 101,960,1216"));
    restart();
    EXPECT_THAT(ask("0025 "), ElementsAre("0025 101,960,1216"));
    // The way back ends at 6464,2016 and not at 6464,1900, the point where the portal was entered.
    EXPECT_THAT(ask("0001 960,1290"), ElementsAre("0001 5,6464,2016"));
    EXPECT_THAT(ask("0001 5100,200"), ElementsAre("0001 7,3904,3904"));
}

TEST_F(Maps, ATeleportCircleWorksOnceItIsOpened) {
    const int circle = get("0334 5")[0]["id"].asInt();
    goTo(7, {30, 20});
    // While the circle is closed, the request gets no frame at all. The same request from the same
    // cell works at the end, so opening the circle is what makes the difference.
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
    // The soil is prepared by hand, so that the seed is refused for the area not yet bought and
    // not for want of farmland. The same use succeeds after the purchase.
    act([](Request& request) { editMap(request, kFarm).farmland.insert({41, 56}); });
    EXPECT_THAT(use(8006, {41, 56}), ElementsAre("0003 ERROR"));
    EXPECT_THAT(ask("0300 1"), IsEmpty()) << "too little beauty";
    EXPECT_THAT(ask("0299 "), ElementsAre("0299 []"));

    act([](Request& request) { addBeauty(request, 10); });
    EXPECT_THAT(ask("0300 1"), Contains("0301 1"));
    EXPECT_THAT(ask("0300 1"), IsEmpty());
    EXPECT_THAT(ask("0299 "), ElementsAre("0299 [1]"));
    // Money, experience and items are read after the second attempt, so a second charge would show
    // here.
    EXPECT_EQ(get("0015 ")["money"].asInt(), 200);
    EXPECT_EQ(get("0015 ")["experience"]["value"].asInt(), 40);
    EXPECT_EQ(inBackpack(12001), 0);
    EXPECT_THAT(use(8006, {41, 56}), Contains(testing::StartsWith("0249 ")));
}

TEST_F(Maps, NewWaterBlocksItsCellAndSpoilsItsBanksForFarming) {
    ask("0163 57,17,3");
    EXPECT_TRUE(blockAt({57, 17}).blocked);
    // Cell (58, 18) touches (57, 17) only at a corner, so the banks include the diagonal
    // neighbours. Once the ground is turned back, the hoe works there again.
    EXPECT_THAT(use(2001, {58, 18}), ElementsAre("0003 ERROR"));
    ask("0163 57,17,1");
    EXPECT_FALSE(blockAt({57, 17}).blocked);
    EXPECT_THAT(use(2001, {58, 18}), IsEmpty());
    ask("0163 48,14,3");
    EXPECT_EQ(blockAt({48, 14}).ground, Ground::Grass) << "under the home";
}

TEST_F(Maps, ADropIsPickedUpOnceAndOnlyWhileItLasts) {
    // The two drops get ids 1 and 2 in this order, and the pick-ups below name them so. They also
    // have to outlast the restart.
    act([](Request& request) { dropItems(request, kFarm, {57, 17}, {{12002, 3}, {12004, 1}}); });
    restart();
    EXPECT_EQ(get("0030 5").size(), 2U);
    ask("0004 1");
    // The repeated pick-up must add nothing: the count stays at 3, not 6.
    ask("0004 1");
    EXPECT_EQ(inBackpack(12002), 3);
    engine::Clock::advance(25h);
    ask("0004 2");
    EXPECT_EQ(inBackpack(12004), 0);
    EXPECT_THAT(ask("0030 5"), ElementsAre("0030 5,[]"));
}

}  // namespace
}  // namespace server
