/*
 * Checks the distance fields that GameMap::targetToBlock spreads from a target, and the directions
 * read from them, against PlainSearch, a slow and simple search that gives the expected values.
 * Random worlds compare the two cell by cell; smaller maps laid out by hand pin down road costs,
 * portals, the avatar's route record, mover footprints and the FlowMemo cache. Each field belongs
 * to a pathfinding id, so a new search replaces the earlier field of the same id only. Movers are
 * published after they are placed, because searches work from the published positions.
 */
#include <limits>
#include <list>

#include "actors/player/Player.h"
#include "core/MainGame.h"
#include "engine/core/Random.h"
#include "foundation/Tables.h"
#include "tests/support/game/MapTest.h"
#include "world/objects/AutoMover.h"

namespace kyv {
namespace {

// Has an animal's pathfinding id, so a search for that id passes over the walker itself, while
// other searches may find it in their way.
class Walker : public AutoMover {
public:
    int getPathfindingId() const override { return makePathfindingId(MoverClass::Animal, getId()); }
};

// The arguments of targetToBlock, kept together so that the map and PlainSearch get the same ones.
// The defaults for startMapId and start match no map and no cell.
struct Search {
    int id = kPlayerPathfindingId;
    bool diag = false;
    bool allMaps = false;
    bool stopAtStart = false;
    int startMapId = -1;
    MapCell start{-1, -1};
    bool noRoadCost = false;
};

/// The search at its plainest: an ordered list with insertion by scanning, and a list of neighbours for each cell.
class PlainSearch {
public:
    // Grids are sized from the maps in the game's table, so the maps must be there, at their final
    // size, before a PlainSearch is made.
    explicit PlainSearch(const Search& search) : search_(search) {
        for (const auto& [id, map] : MainGame::instance->mapTable) {
            heat[id].assign(map->width * map->height, kNoPath);
        }
    }

    // Spreads outward from the target, taking the open cell with the smallest distance each time.
    // The origin itself is not tested for obstacles, so a blocked target still gets a field. A
    // wave ends at once if its origin already has a smaller distance.
    void wave(const GameMap& map, MapCell origin, int startDistance, int fromMapId) {
        entered_.insert(map.mapId);
        if (at(map, origin) < startDistance) {
            return;
        }
        at(map, origin) = startDistance;
        const std::set<MapCell> occupied = occupiedCells(map);
        std::list<std::pair<MapCell, int>> open{{origin, startDistance}};
        while (!open.empty()) {
            // The distance is read from the grid, not from the entry: a cell may wait in the list
            // twice, and the later, outdated entry then finds nothing left to improve.
            const MapCell cell = open.front().first;
            open.pop_front();
            const int distance = at(map, cell);
            // The list is in order of distance, so the start's value is final once it comes up.
            // Cells still waiting keep what they have, and only this map's wave ends.
            if (search_.stopAtStart && map.mapId == search_.startMapId && cell == search_.start) {
                return;
            }
            if (search_.allMaps && map.getMapBlock(cell.col, cell.row)->tileType == TileType::Portal) {
                goThrough(map, cell, distance, fromMapId);
            }
            // The order matters when the search stops at the start: together with the insertion
            // behind equal distances, it decides which cells have been handled by then.
            for (const MapCell step : {MapCell{0, -1}, MapCell{0, 1}, MapCell{-1, 0}, MapCell{1, 0}}) {
                const MapCell next{cell.col + step.col, cell.row + step.row};
                const MAPBLOCK* block = map.getMapBlock(next.col, next.row);
                // An id with 2 above its lowest 24 bits walks through everything, and only the
                // map's edge stops it.
                if (!block || (search_.id >> 24 != 2 &&
                               (block->blocked || map.isLocked(next.col, next.row) || occupied.contains(next)))) {
                    continue;
                }
                // Only id 1 pays for the ground, and the price is that of the cell stepped into
                // going away from the target: the target's own cell is free.
                const int total = distance + (search_.id == 1 && !search_.noRoadCost ? costOf(*block) : 1);
                // Strictly less, because a step can cost nothing, and with equality two such cells
                // would reopen each other without end.
                if (total < at(map, next)) {
                    at(map, next) = total;
                    open.insert(std::ranges::find_if(open, [&](const auto& entry) { return entry.second > total; }),
                                {next, total});
                }
            }
        }
    }

    Vec2 direction(const GameMap& map, MapCell cell) {
        static constexpr MapCell kAround[] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};
        const auto beside = [&](MapCell step) { return MapCell{cell.col + step.col, cell.row + step.row}; };
        const auto isStraight = [](MapCell step) { return step.col == 0 || step.row == 0; };
        const auto exists = [&](MapCell step) { return map.isInside(beside(step).col, beside(step).row); };
        // A diagonal is allowed only if each straight neighbour inside the map has a path, so a
        // way cuts no corner; cells beyond the edge do not count against it.
        const bool diagonals = search_.diag && std::ranges::none_of(kAround, [&](MapCell step) {
                                   return isStraight(step) && exists(step) && at(map, beside(step)) == kNoPath;
                               });
        Vec2 best;
        int nearest = at(map, cell);
        // Only a lower value replaces the choice, so among equals the first in kAround wins, for
        // example up before left. A cell without a path, and the target itself, give the zero
        // vector.
        for (const MapCell step : kAround) {
            if (at(map, cell) != kNoPath && exists(step) && (diagonals || isStraight(step)) &&
                at(map, beside(step)) < nearest) {
                nearest = at(map, beside(step));
                best = Vec2{step.col, step.row}.normalized();
            }
        }
        return best;
    }

    int& at(const GameMap& map, MapCell cell) { return heat[map.mapId][cell.row * map.width + cell.col]; }

    std::map<int, std::vector<int>> heat;

private:
    static int costOf(const MAPBLOCK& block) {
        const int type = static_cast<int>(block.tileType);
        // The order of the tests matters: types up to 22 not named before cost 255, those from 23
        // to 99 nothing, higher ones 10. Type 5 without a road costs 255 + 10 = 265, type 0 on
        // road 1 costs 10 + 1 = 11, and type 40 on road 45 costs 0.
        const int ground = type == 1                                          ? 15
                           : contains(std::array{2, 6, 17}, type)             ? 13
                           : contains(std::array{0, 4, 11, 12, 15, 20}, type) ? 10
                           : type <= 22                                       ? 255
                           : type < 100                                       ? 0
                                                                              : 10;
        const int road = block.roadType;
        return ground + (road == 1 ? 1 : road >= 30 && road < 100 ? 0 : 10);
    }

    std::set<MapCell> occupiedCells(const GameMap& map) const {
        std::set<MapCell> cells;
        for (const AutoMover* mover : map.getAutoMoverList()) {
            // The box is 120 wide in a cell of 128, so a mover at a cell's centre fills just that
            // cell, and one between cells up to four. The conversion to int cuts toward zero, so a
            // corner at -20 still counts as column 0.
            for (const Vec2 corner : {Vec2{-60, -60}, Vec2{60, -60}, Vec2{-60, 60}, Vec2{60, 60}}) {
                const Vec2 point = mover->getPos() + corner;
                if (mover->getPathfindingId() != search_.id) {
                    cells.insert({static_cast<int>(point.x) / 128, static_cast<int>(point.y) / 128});
                }
            }
        }
        return cells;
    }

    void goThrough(const GameMap& map, MapCell cell, int distance, int fromMapId) {
        MainGame& game = *MainGame::instance;
        const Portal& portal = *game.getPortal(map.getMapBlock(cell.col, cell.row)->objectId);
        const GameMap* next = game.getMapById(portal.mapId);
        // A map is entered once at most, by the first portal through which the wave gets there,
        // and 190 never through a portal. The step through costs 1, whatever the roads cost.
        if (next && portal.mapId != fromMapId && portal.mapId != 190 && !entered_.contains(portal.mapId)) {
            const Portal& linked = *game.getPortal(portal.linkedId);
            wave(*next, {linked.col, linked.row}, distance + 1, map.mapId);
        }
    }

    Search search_;
    std::set<int> entered_;
};

class WaveTest : public test::MapTest {
protected:
    MapCell anyCell(const GameMap& map) { return {random_.below(map.width), random_.below(map.height)}; }

    GameMap& addRandomMap(int mapId, int largestSide = 24) {
        GameMap& map = addMap(mapId, random_.between(1, largestSide), random_.between(1, largestSide));
        // As many draws as cells, with repeats, so some cells stay plain and others get several
        // features; the draws 5 to 7 change nothing.
        for (int count = map.width * map.height; count > 0; --count) {
            const MapCell cell = anyCell(map);
            MAPBLOCK& block = *map.getMapBlock(cell.col, cell.row);
            switch (random_.below(8)) {
                case 0: block.blocked = true; break;
                case 1:
                case 2: block.roadType = 1; break;
                case 3: block.roadType = std::array{2, 45, 100, 1023}[random_.below(4)]; break;
                case 4: block.tileType = static_cast<TileType>(std::array{1, 2, 5, 17, 40, 255}[random_.below(6)]);
            }
        }
        const MapCell corner = anyCell(map);
        map.changeLockCount(corner, {corner.col + 1, corner.row + 1}, 1);
        for (int id = 1; id <= 3; ++id) {
            const Ref<Walker> walker = make<Walker>();
            walker->setId(id);
            walker->setParentMap(&map);
            walker->setPos({random_.below(map.width * kTileSize), random_.below(map.height * kTileSize)}, true);
            map.registerObject(MapObjectKind::Animal, id, walker);
        }
        map.publishMovers();
        return map;
    }

    static void join(GameMap& one, MapCell oneCell, GameMap& other, MapCell otherCell) {
        MainGame& game = *MainGame::instance;
        const int id = game.getNewPortalId();
        // An entry holds the map it leads to, its own cell and its partner's id. The cell where
        // the wave comes out is therefore found through the partner.
        game.portalTable[id] = {id, other.mapId, 0, 0, oneCell.col, oneCell.row, id + 1};
        game.portalTable[id + 1] = {id + 1, one.mapId, 0, 0, otherCell.col, otherCell.row, id};
        one.getMapBlock(oneCell.col, oneCell.row)->setOccupant(TileType::Portal, id);
        other.getMapBlock(otherCell.col, otherCell.row)->setOccupant(TileType::Portal, id + 1);
    }

    Random random_;
};

TEST_F(WaveTest, EqualsThePlainSearchOnRandomWorlds) {
    constexpr std::array kMapIds{1, 2, 3, 190};
    constexpr std::array kSearchers{1, 1, 1, makePathfindingId(MoverClass::Animal, 2),
                                    makePathfindingId(MoverClass::UnrealNpc, 9)};
    int reachedElsewhere = 0;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        // A fresh generator for each seed, so a failure can be repeated from the seed in its
        // message.
        random_ = Random(seed);
        MainGame::instance->portalTable.clear();
        std::vector<GameMap*> maps;
        for (const int mapId : kMapIds) {
            maps.push_back(&addRandomMap(mapId));
        }
        for (int count = 0; count < 5; ++count) {
            GameMap& one = *maps[count % 4];
            GameMap& other = *maps[(count + random_.between(1, 3)) % 4];
            const MapCell oneCell = anyCell(one);
            join(one, oneCell, other, anyCell(other));
        }

        for (const int id : kSearchers) {
            GameMap& map = *maps[random_.below(3)];
            const auto coin = [this] { return random_.below(2) == 1; };
            // Braces evaluate from left to right, unlike the arguments of a call, so the draws
            // come in the same order with each compiler.
            const Search search{id, coin(), id == 1 && coin(), coin(), map.mapId, anyCell(map), random_.below(4) == 0};
            const MapCell target = anyCell(map);
            map.targetToBlock(id, target.col, target.row, search.diag, search.allMaps, search.stopAtStart,
                              search.startMapId, search.start.col, search.start.row, search.noRoadCost);
            PlainSearch plain(search);
            plain.wave(map, target, 0, -1);

            for (const GameMap* checked : search.allMaps ? maps : std::vector{&map}) {
                for (int index = 0; index < checked->width * checked->height; ++index) {
                    const MapCell cell{index % checked->width, index / checked->width};
                    const auto where = [&] {
                        return fmt::format("seed {} id {} map {} cell {}", seed, id, checked->mapId, index);
                    };
                    const int heat = checked->getHeatValue(id, cell.col, cell.row);
                    ASSERT_EQ(heat, plain.at(*checked, cell)) << where();
                    if (heat != kNoPath) {
                        const Vec2 flow = checked->getPathVector(id, cell.col, cell.row);
                        ASSERT_LT(flow.distanceTo(plain.direction(*checked, cell)), 1e-4) << where();
                        reachedElsewhere += checked != &map;
                    }
                }
            }
        }
    }
    EXPECT_GT(reachedElsewhere, 1000) << "the worlds must exercise the portals";
}

// Wide enough that the cells waiting at one distance outgrow the room that a wave starts with, and dear steps
// spread them over many distances.
TEST_F(WaveTest, EqualsThePlainSearchOnLargeWorlds) {
    for (std::uint64_t seed = 1; seed <= 3; ++seed) {
        random_ = Random(seed);
        GameMap& map = addRandomMap(1, 180);
        for (const int id : {1, makePathfindingId(MoverClass::Animal, 2)}) {
            const Search search{id, true, false, false, -1, {-1, -1}, false};
            const MapCell target = anyCell(map);
            map.targetToBlock(id, target.col, target.row, true, false, false, -1, -1, -1, false);
            PlainSearch plain(search);
            plain.wave(map, target, 0, -1);
            for (int index = 0; index < map.width * map.height; ++index) {
                const MapCell cell{index % map.width, index / map.width};
                ASSERT_EQ(map.getHeatValue(id, cell.col, cell.row), plain.at(map, cell))
                    << fmt::format("seed {} id {} cell {}", seed, id, index);
            }
        }
    }
}

TEST_F(WaveTest, ThePlayerTakesTheLongerWayByRoad) {
    GameMap& map = addMap(1, {
                                 "......",
                                 "rrrrrr",
                             });
    EXPECT_EQ(map.getHeatValue(1, 3, 0), 0) << "before any search";
    map.targetToBlock(1, 5, 0, false, false, false, -1, -1, -1, false);
    // From the target, the wave pays for six road cells at 10 + 1 and the last plain cell at 10 +
    // 10, 86 in all; the five plain steps straight along the top would cost 100.
    EXPECT_EQ(map.getHeatValue(1, 0, 0), 6 * 11 + 20);
    EXPECT_EQ(map.getPathVector(1, 0, 0), Vec2(0, 1));

    map.targetToBlock(1, 5, 0, false, false, false, -1, -1, -1, true);
    EXPECT_EQ(map.getHeatValue(1, 0, 0), 5);
    EXPECT_EQ(map.getPathVector(1, 0, 0), Vec2(1, 0));

    map.targetToBlock(1, 6, -1, true, false, false, -1, -1, -1, false);
    EXPECT_EQ(map.getHeatValue(1, 5, 0), kNoPath) << "a target outside the map";
    EXPECT_EQ(map.getHeatValue(1, -1, 0), kNoPath);
}

TEST_F(WaveTest, AWaveOverAWideOpenMapGoesStraightThere) {
    // Wide enough for hundreds of cells at one distance, off the middle so that the wave meets each edge in turn.
    GameMap& map = addMap(1, 240, 200);
    const MapCell target{150, 70};
    const int animal = makePathfindingId(MoverClass::Animal, 1);
    map.targetToBlock(1, target.col, target.row, false, true, false, -1, -1, -1, false);
    map.targetToBlock(animal, target.col, target.row, false, false, false, -1, -1, -1, false);
    for (int row = 0; row < map.height; ++row) {
        for (int col = 0; col < map.width; ++col) {
            const int steps = std::abs(col - target.col) + std::abs(row - target.row);
            ASSERT_EQ(map.getHeatValue(1, col, row), 20 * steps) << col << "," << row;
            ASSERT_EQ(map.getHeatValue(animal, col, row), steps) << col << "," << row;
        }
    }
}

TEST_F(WaveTest, AOneWayPortalIsEnteredAtThePortalBesideItsExit) {
    GameMap& from = addMap(1, 3, 1);
    GameMap& to = addMap(2, 5, 5);
    from.getMapBlock(2, 0)->setOccupant(TileType::Portal, 1);
    // The exit lies in cell 3,2 and has no partner portal, hence the -1. Two steps to the portal
    // at 2,0 and one through it make the 3 expected below.
    MainGame::instance->addPortal(1, 2, 3 * kTileSize + 64, 2 * kTileSize + 64, -1, true);

    from.targetToBlock(1, 0, 0, false, true, false, -1, -1, -1, true);
    EXPECT_EQ(to.getHeatValue(1, 1, 1), 3) << "without one the wave starts at 1,1";

    // Now a portal stands right beside the exit, and the wave starts from it instead, so 3,2
    // points right toward it.
    to.getMapBlock(4, 2)->setOccupant(TileType::Portal, 99);
    from.targetToBlock(1, 0, 0, false, true, false, -1, -1, -1, true);
    EXPECT_EQ(to.getHeatValue(1, 4, 2), 3);
    EXPECT_EQ(to.getPathVector(1, 3, 2), Vec2(1, 0));
}

TEST_F(WaveTest, TheShortestWayIntoTheAvatarsMapIsRecorded) {
    // The nearer gate of the target's map opens at the far end of the avatar's.
    GameMap& target = addMap(1, 4, 1);
    GameMap& home = addMap(2, 20, 1);
    join(target, {1, 0}, home, {0, 0});
    join(target, {3, 0}, home, {19, 0});
    const Ref<Player> player = make<Player>();
    player->init();
    // By the first gate the avatar at 17 is 1 + 1 + 17 = 19 from the target, by the second 3 + 1 +
    // 2 = 6. The route must take the second, although the wave meets the first one earlier.
    player->routeRecord = {.routeSearchMapId = 2, .routeSearchCell = {17, 0}};

    GameMap::publishPortals();
    // The search runs on a thread of its own, so the portals are published before it starts, and
    // the join completes its results before they are read.
    std::jthread([&] { target.targetToBlock(1, 0, 0, true, true, false, -1, -1, -1, true); }).join();
    const RouteRecord& route = player->routeRecord;
    EXPECT_EQ(std::tuple(route.routeFound, route.routeBestHeat, route.routeBestMapId), std::tuple(true, 6, 2));
    EXPECT_EQ(route.routeBestWave.cell, (MapCell{19, 0}));
    EXPECT_EQ(home.getPathVector(1, 17, 0), Vec2(1, 0));
}

TEST_F(WaveTest, AMoverMeetsWhatEveryPublishedFootprintWouldTell) {
    GameMap& map = addMap(1, 12, 12);
    std::vector<Ref<Walker>> walkers;
    for (int id = 1; id <= 40; ++id) {
        const Ref<Walker>& walker = walkers.emplace_back(make<Walker>());
        walker->setId(id);
        walker->setParentMap(&map);
        walker->setPos({random_.below(12 * kTileSize), random_.below(12 * kTileSize)}, true);
        // Some boxes are empty or turned inside out, which meet only what reaches over their corner.
        walker->collisionRect = {walker->getPos(), Size(random_.between(-100, 300), random_.between(-100, 300))};
        map.registerObject(MapObjectKind::Animal, id, walker);
    }
    // And one stands nowhere, which meets nothing.
    walkers[7]->collisionRect.x = std::numeric_limits<float>::quiet_NaN();
    map.publishMovers();
    int met = 0;
    for (int count = 0; count < 2'000; ++count) {
        const Rect box{random_.below(12 * kTileSize), random_.below(12 * kTileSize), random_.between(-100, 200),
                       random_.between(-100, 200)};
        const int self = makePathfindingId(MoverClass::Animal, random_.between(1, 40));
        const bool any = std::ranges::any_of(map.publishedMovers(), [&](const MoverFootprint& mover) {
            return mover.pathfindingId != self && box.intersects(mover.rect);
        });
        ASSERT_EQ(map.moverMeets(box, self), any) << count;
        met += any;
    }
    EXPECT_GT(met, 200);
    EXPECT_LT(met, 1'800);
}

TEST_F(WaveTest, TheAvatarsCellIsNeverOccupiedButCutsNoCorners) {
    GameMap& map = addMap(1, 5, 5);
    const Ref<Player> player = make<Player>();
    player->init();
    player->currentMap = &map;
    player->pos = map.getCropPos(2, 2);
    const Ref<Walker> hen = make<Walker>();
    hen->setPos(player->pos, true);
    map.registerObject(MapObjectKind::Animal, 1, hen);
    map.publishMovers();

    map.targetToBlock(1, 0, 0, true, false, false, -1, -1, -1, true);
    // The hen stands on the avatar's cell, which would otherwise block it, yet 2 + 2 steps still
    // reach it. From there the way goes straight up although 1,1 has a smaller distance, whereas
    // 3,3 may still lead diagonally into the avatar's cell.
    EXPECT_EQ(map.getHeatValue(1, 2, 2), 4);
    EXPECT_EQ(map.getPathVector(1, 2, 2), Vec2(0, -1));
    EXPECT_EQ(map.getPathVector(1, 3, 3), flowIndex[1]);
}

TEST_F(WaveTest, AWayKeptFromTheFrameBeforeFollowsEveryNewField) {
    GameMap& map = addMap(1, 6, 2);
    GameMap& other = addMap(2, 6, 2);
    const int animal = makePathfindingId(MoverClass::Animal, 1);
    FlowMemo memo;
    const auto wayOf = [&](GameMap& on, int id, MapCell cell) {
        const Vec2 kept = on.getPathVector(id, cell.col, cell.row, memo);
        EXPECT_EQ(kept, on.getPathVector(id, cell.col, cell.row));
        return kept;
    };
    // The targets alternate, so the way from 0,0 turns from right to down and back, and a way left
    // over from the search before would fail.
    const struct {
        int id;
        bool allMaps;
        MapCell target;
        Vec2 way;
    } searches[] = {
        {animal, false, {5, 0}, {1, 0}},  // on a copy of the grid
        {animal, false, {0, 1}, {0, 1}},
        {1, true, {5, 0}, {1, 0}},  // through the map's own grid
        {1, true, {0, 1}, {0, 1}},
    };
    for (const auto& search : searches) {
        map.targetToBlock(search.id, search.target.col, search.target.row, false, search.allMaps, false, -1, -1, -1,
                          false);
        EXPECT_EQ(wayOf(map, search.id, {0, 0}), search.way);
        EXPECT_EQ(wayOf(map, search.id, {0, 0}), search.way) << "read again from the same cell";
    }
    EXPECT_EQ(wayOf(map, animal, {0, 0}), Vec2(0, 1)) << "another mover's field";
    // The searches of other movers in between, whatever their ids, leave a mover's own way as it was.
    for (const int number : {2, 257, 1 + (1 << 20)}) {
        // 257 shares its low 8 bits with 1, and 1 + (1 << 20) its low 20, so a field picked by
        // only that part of the id would be mixed up with mover 1's.
        map.targetToBlock(makePathfindingId(MoverClass::Animal, number), 5, 0, false, false, false, -1, -1, -1, false);
        EXPECT_EQ(wayOf(map, animal, {0, 0}), Vec2(0, 1)) << number;
    }
    map.targetToBlock(animal, 5, 0, false, false, false, -1, -1, -1, false);
    EXPECT_EQ(wayOf(map, animal, {0, 0}), Vec2(1, 0)) << "its own next search";
    EXPECT_EQ(wayOf(map, 1, {5, 1}), Vec2(-1, 0)) << "another cell";
    EXPECT_EQ(wayOf(other, 1, {5, 1}), Vec2()) << "another map";

    // The size is the same as before, yet the old fields are gone, and the memo must not bring
    // their directions back.
    map.setGridSize(6, 2);
    EXPECT_EQ(wayOf(map, 1, {5, 1}), Vec2()) << "a new grid, without fields";
}

}  // namespace
}  // namespace kyv
