/*
 * Checks that the client's maps match the server's state, that objects are shown and hidden as the
 * camera moves, and that a second login yields the same world. The server's objects are reduced to
 * ids and cells per kind and compared with each client map, then the two grids are compared cell
 * by cell. A text description taken before any movement is the yardstick after the login, so the
 * steps between must not alter what it records.
 */
#include "actors/player/Player.h"
#include "server/rules/world/Grid.h"
#include "tests/support/game/Journey.h"
#include "tests/support/game/MapTest.h"
#include "world/GameMap.h"
#include "world/objects/buildings/Building.h"
#include "world/objects/nature/Tree.h"

namespace kyv {
namespace {

using Kind = MapObjectKind;
using Census = std::map<Kind, std::map<int, MapCell>>;

constexpr int kShoreMapId = 10;

Census censusOf(server::Request& request, int mapId) {
    const server::MapState& map = server::readMap(request, mapId);
    Census census;
    const auto count = [&census](Kind kind, const auto& things) {
        // Creates the entry even when there are no things of this kind. Without it the kind would
        // be missing from the comparison, and an object that only the client has would go
        // unnoticed.
        census[kind];
        for (const auto& [id, thing] : things) {
            census[kind][id] = {thing.cell.col, thing.cell.row};
        }
    };
    // This list decides which kinds are compared object by object; a kind left out is not looked
    // at there.
    count(Kind::Building, map.buildings);
    count(Kind::Wall, map.walls);
    count(Kind::Carpet, map.carpets);
    count(Kind::WallDecor, map.pictures);
    count(Kind::Crop, map.crops);
    count(Kind::Flower, map.flowers);
    count(Kind::Tree, map.trees);
    count(Kind::Stump, map.stumps);
    count(Kind::MultiBlockResource, map.resources);
    count(Kind::Grass, map.grass);
    // Chests are numbered across the maps.
    census[Kind::Box];
    for (const auto& [id, box] : request.read<server::World>().boxes) {
        if (box.mapId == mapId) {
            census[Kind::Box][id] = {box.cell.col, box.cell.row};
        }
    }
    return census;
}

void expectSameAsServer(server::Request& request, const GameMap& map) {
    for (const auto& [kind, held] : censusOf(request, map.mapId)) {
        std::map<int, MapCell> shown;
        for (const auto& [id, object] : map.objectsOf(kind)) {
            shown[id] = {object->mapCol, object->mapRow};
        }
        // Map equality catches missing, extra and misplaced objects alike.
        EXPECT_EQ(shown, held) << "kind " << static_cast<int>(kind) << " on map " << map.mapId;
    }
    const server::Grid grid(request, map.mapId);
    // Sizes must agree before the loop, since the client's width and height also index the
    // server's grid.
    ASSERT_EQ(std::pair(map.width, map.height), std::pair(grid.width(), grid.height())) << "map " << map.mapId;
    for (int index = 0; index < map.width * map.height; ++index) {
        // Cells run row by row: with a width of 40, index 85 is column 5, row 2.
        const MapCell cell{index % map.width, index / map.width};
        const MAPBLOCK& block = *map.getMapBlock(cell.col, cell.row);
        const server::Block& held = grid.at({cell.col, cell.row});
        // Unary plus promotes types narrower than int, so a failure prints numbers instead of
        // characters. The assertion stops at the first wrong cell, which keeps a shifted map from
        // reporting thousands.
        ASSERT_EQ(std::tuple(static_cast<int>(block.blockType), static_cast<int>(block.tileType), +block.objectId,
                             +block.blocked, map.isLocked(cell.col, cell.row)),
                  std::tuple(static_cast<int>(held.ground), static_cast<int>(held.occupant), held.id, +held.blocked,
                             held.locked))
            << "cell " << cell << " of map " << map.mapId;
    }
}

// The result holds its own strings and no pointers into the maps, so it can be kept across a new
// login.
std::map<int, std::string> describeWorld() {
    std::map<int, std::string> world;
    for (const auto& [id, map] : MainGame::instance->mapTable) {
        world[id] = test::MapTest::describe(*map);
    }
    return world;
}

TEST_F(Journey, WorldLoads) {
    enterFarm();
    // Moves the player on the server, then lets the client catch up before checking that it
    // changed maps. Unlike lookAt, which sets the client's player directly, this can cross to
    // another map.
    const auto goTo = [this](int mapId, MapCell cell) {
        server().act(kAccount, [&](server::Request& request) {
            server::movePlayer(request, server::Point::centreOf(mapId, {cell.col, cell.row}));
        });
        settle();
        step(5);
        ASSERT_EQ(game().getCurrentMapId(), mapId);
    };

    // The client holds what the server holds.
    for (int mapId = 5; mapId <= 14; ++mapId) {
        ASSERT_TRUE(game().getMapById(mapId)) << mapId;
    }
    server().act(kAccount, [](server::Request& request) {
        const server::World& world = request.read<server::World>();
        // The loop below visits only the client's maps, so a map that only the server has would
        // show up just in this count.
        EXPECT_EQ(game().mapTable.size(), world.maps.size());
        EXPECT_EQ(game().portalTable.size(), world.portals.size());
        for (const auto& [id, map] : game().mapTable) {
            expectSameAsServer(request, *map);
        }
    });
    EXPECT_EQ(logCount("refused") + logCount("rejected") + logCount("a reply names"), 0);
    const std::map<int, std::string> firstWorld = describeWorld();

    ASSERT_EQ(game().getCurrentMapId(), kHomeFarmMapId);
    snapshot("farm");
    GameMap& farm = *game().currentMap;
    const Vec2 start = Player::instance->pos;
    const auto lookAt = [this](Vec2 position) {
        Player::instance->setPos(position);
        game().updateCamera();
        step(2);
    };

    // Objects leave and return with the camera.
    const auto shownTrees = [&farm] {
        std::set<int> ids;
        for (const Tree* tree : farm.getTreeList()) {
            // Holds for each tree in the list, in view or not: a tree has its spine exactly while
            // it is attached.
            EXPECT_EQ(tree->isAttached(), tree->hasSpine());
            if (tree->isAttached()) {
                ids.insert(tree->getId());
            }
        }
        return ids;
    };
    // This reference into the farm is used again after the move to the shore, but not after the
    // new login.
    const Node& roof = *farm.getBuildingById(game().homeBuildingId)->getPartSprites().front();
    const std::set<int> atHome = shownTrees();
    EXPECT_FALSE(atHome.empty());
    EXPECT_TRUE(roof.isShowing());
    lookAt(start + Vec2{-30, 20} * kTileSize);
    EXPECT_FALSE(roof.isShowing());
    // The jump of 30 by 20 tiles must exceed the view for no tree to be shared. Having no trees
    // here passes as well.
    EXPECT_THAT(shownTrees(), testing::Each(testing::Not(testing::AnyOfArray(atHome))));
    lookAt(start);
    EXPECT_TRUE(roof.isShowing());
    // Checks one tree only, the lowest id, as the set is sorted.
    EXPECT_THAT(shownTrees(), testing::Contains(*atHome.begin()));

    // Every picture of every map is there, or the log would fail the test.
    for (const auto& [id, map] : game().mapTable) {
        // The farm is left out because it is the map on screen, and clearing it would take away
        // what is showing.
        if (map != &farm) {
            // The bounds are the x range, then the y range, and span the whole map so that
            // everything on it is made visible once.
            map->updateVisible(0, static_cast<float>(map->width * kTileSize), 0,
                               static_cast<float>(map->height * kTileSize));
            map->clearAllVisible();
        }
    }

    goTo(kShoreMapId, {89, 13});
    EXPECT_FALSE(roof.isShowing());
    snapshot("shore");
    const GameMap& home = *game().getMapById(kFirstHomeMapId);
    // Aims one row past the middle: a 20 by 15 map gives column 10, row 8.
    goTo(kFirstHomeMapId, {home.width / 2, home.height / 2 + 1});
    snapshot("interior");

    logInAgain();
    EXPECT_EQ(game().getCurrentMapId(), kFirstHomeMapId);
    // Comparing inside EXPECT_TRUE keeps a failure from printing the description of every map
    // twice.
    EXPECT_TRUE(describeWorld() == firstWorld);
}

}  // namespace
}  // namespace kyv
