/*
 * Feeds server replies as text frames, a four-digit number followed by its payload, and checks
 * what they do to the maps, objects, portals and area locks. A test adds the map that the frame
 * names, calls receive, steps the map where the effect takes time, and compares describe, single
 * fields, sent messages or log lines. Malformed frames have to leave the map exactly as it was.
 * Several tests depend on order, because a reply may arrive while an earlier object is still
 * waiting, falling or holding its id.
 */
#include "core/MainGame.h"
#include "engine/io/Json.h"
#include "foundation/Tables.h"
#include "foundation/Utilities.h"
#include "systems/items/Backpack.h"
#include "tests/support/game/MapTest.h"
#include "world/areas/MapUnlockManager.h"
#include "world/objects/buildings/Building.h"
#include "world/objects/drops/DropItem.h"
#include "world/objects/farming/Crop.h"
#include "world/objects/nature/Grass.h"
#include "world/objects/nature/Tree.h"

namespace kyv {
namespace {

using namespace std::string_literals;
using Kind = MapObjectKind;

class MapRepliesTest : public test::MapTest {
protected:
    // Compresses the bytes and encodes them as base64, the form in which frame 0002 carries a
    // grid. The extra 1024 bytes leave room for short input that grows when compressed, and the
    // returned length cuts off the unused rest.
    static std::string packed(const std::string& bytes) {
        const std::vector<unsigned char> source(bytes.begin(), bytes.end());
        std::vector<unsigned char> target(bytes.size() + 1024);
        const int length = CompressData(source.data(), static_cast<int>(source.size()), target.data(),
                                        static_cast<int>(target.size()));
        return b64encode(std::string(target.begin(), target.begin() + length));
    }

    // The default item and stage are valid ones, so a test can spoil one value at a time and know
    // which one was refused. Doubled braces are fmt's way of writing a literal brace.
    static std::string tree(int id, int col, int row, int itemId = 9001, int stage = 2) {
        return fmt::format(
            R"({{"id":{},"treeId":{},"currentStageIndex":{},"hp":12.5,"mapPosition":{{"x":{},"y":{}}}}})", id, itemId,
            stage, col, row);
    }

    // The position is where the drop lies in pixels, while the map position names the cell it came
    // from, on row 1. The expiry is a time in milliseconds.
    static std::string drop(int id, int col, std::int64_t expiry) {
        return fmt::format(R"({{"id":{},"position":{{"x":300,"y":300}},"mapPosition":{{"x":{},"y":1}},"userId":7,)"
                           R"("item":{{"itemId":12001,"amount":3,"quality":2}},"expiredTime":{}}})",
                           id, col, expiry);
    }
};

TEST_F(MapRepliesTest, AGridIsReadFieldByField) {
    GameMap& map = addMap(3, 2, 2);
    // The portal is known beforehand without its real cell, which the grid supplies. Its id is
    // above 255, so reading a single byte of it would not be enough.
    MainGame::instance->addPortal(258, 4, 0, 0, -1, true);
    // Four cells of twelve bytes each, row by row. The s suffix keeps the zero bytes, at which a
    // plain C string would end.
    receive("0002 3," + packed("\x83\x00\x00\x00\x3c\x00\x00\x00\x00\x00\x00\x00"s
                               "\x05\x0d\x07\x00\xc1\x03\x09\x01\x00\x00\x0b\x00"s +
                               std::string(12, '\0') + "\x01\x04\x02\x01\x00\x00\x00\x00\x00\x00\x00\x00"s));
    EXPECT_EQ(describe(map),
              "#3:0:0:0:0:00:000:0 5:13:7:13:265:11:000:0 \n"
              "0:0:0:0:0:00:000:0 1:4:258:0:0:00:000:0 \n");
    EXPECT_EQ(map.getMapBlock(1, 0)->attachedId, 11);
    const Portal& portal = *MainGame::instance->getPortal(258);
    EXPECT_EQ((MapCell{portal.col, portal.row}), (MapCell{1, 1}));
    EXPECT_EQ(map.getTerrainFrameName(TerrainLayer::Base, 0, 0), "water_0");

    // This cell comes before the portal's own in the grid, so a search that compared ids alone
    // would stop here.
    map.getMapBlock(0, 1)->setOccupant(TileType::Tree, 258);
    EXPECT_EQ(map.getPortalPosById(258), Vec2(1, 1)) << "a tree of the same id is no portal";
}

TEST_F(MapRepliesTest, ABadRecordIsRefusedWithALogLineAndChangesNothing) {
    // Sixteen cells, of which (0, 0) is farmland, and one valid tree give each bad frame something
    // it could damage.
    GameMap& map = addMap(3, {"f...", "....", "....", "...."});
    receive("0026 3,[" + tree(1, 2, 2) + "]");
    const std::string before = describe(map);
    // The start of a building placement that is valid so far; the frames using it each add a
    // different bad ending.
    const std::string place = R"(0039 {"mapIndex":3,"ownerId":7,"mapPosition":{"x":0,"y":3},)";
    const std::string frames[] = {
        "0002 3," + packed(std::string(15 * 12, '\0')),
        "0002 3," + packed(std::string(16 * 12 + 1, '\0')),
        "0002 3,bm90IHpsaWI=",
        "0002 3",
        "0002 9," + packed(std::string(16 * 12, '\0')),
        R"(0068 [{"id":3,"width":2,"height":8,"data":")" + b64encode(std::string(16 * 12, '\0')) + "\"}]",
        R"(0068 [{"id":3,"width":4,"height":4}])",
        R"(0068 [{"id":20001,"width":4,"height":4}])",
        "0026 9,[" + tree(2, 0, 0) + "]",
        "0026 3,[" + tree(2, 4, 0) + "]",
        "0026 3,[" + tree(2, 0, -2000000000) + "]",
        "0026 3,[" + tree(2, 2, 2, 9999) + "]",
        "0026 3,[" + tree(2, 2, 2, 9001, 3) + "]",
        R"(0106 3,[{"type":"Rock","id":1,"itemId":29001,"width":2147483647,"height":1,"mapPosition":{"x":3,"y":1}}])",
        R"(0106 3,[{"type":"Trunk","id":1,"itemId":5,"width":1,"height":1}])",
        R"(0106 3,[{"type":"Grass","id":1,"mapPosition":{"x":-1,"y":0}}])",
        R"(0029 3,[{"id":1,"cropId":12001}])",
        R"(0179 3,[{"id":1,"cropId":34001,"mapPosition":{"x":0,"y":4}}])",
        R"(0040 3,[{"id":1,"treeId":9001,"mapPosition":{"x":9,"y":9}}])",
        R"(0030 3,[{"id":1,"position":{"x":1e30,"y":0},"item":{"itemId":12001,"amount":1}}])",
        R"(0030 3,[{"id":1,"item":{"itemId":4,"amount":1}}])",
        R"(0036 3,22,[{"id":1,"typeId":22004,"mapPosition":{"x":2147483647,"y":2147483647}}])",
        R"(0036 3,22,[{"id":1,"typeId":26413,"mapPosition":{"x":4,"y":0}}])",
        R"(0036 3,23,[{"id":1,"typeId":23999}])",
        place + R"("typeId":22004,"width":2,"height":2,"data":"oKCg"})",
        place + R"("typeId":22004,"width":65536,"height":65536,"data":"oKCg"})",
        place + R"("typeId":22999})",
        R"(0022 1,3,{"typeId":22005,"id":1,"mapPosition":{"x":2,"y":2}})",
        "0240 3,1,0",
        "0240 3,8,0,7",
        R"(0312 3,{"id":1,"mapPosition":{"x":4,"y":4}})",
        R"(0098 3,{"id":5})",
        "0067 1,3,[39001]",
        "0301 ERROR",
    };
    // Refusals are worded in three ways, depending on where the record fails. The sum only has to
    // grow, so a frame may log more than one line.
    const auto complaints = [this] { return logCount("refused") + logCount("a reply names") + logCount("ejected"); };
    for (const std::string& frame : frames) {
        SCOPED_TRACE(frame);
        const int earlier = complaints();
        receive(frame);
        EXPECT_GT(complaints(), earlier);
        // A step gives delayed changes the chance to show up before the comparison.
        stepMap(map);
        // Stops at the first difference, since later frames would be compared with a map that is
        // already changed.
        ASSERT_EQ(describe(map), before);
    }
}

TEST_F(MapRepliesTest, CropsStandWhereTheGridHasTheirIds) {
    GameMap& map = addMap(3, 5, 5);
    // The reply gives no position for crop 6, so the farmland cell that carries its id decides
    // where it stands.
    map.getMapBlock(3, 4)->setOccupant(TileType::Farmland, 6);
    receive(fmt::format(R"(0029 3,[{{"id":6,"cropId":8006,"currentStageIndex":1,"growTime":15000,"watered":true,)"
                        R"("lastWaterTime":{}}},{{"id":1,"cropId":8006,"lastWaterTime":5}}])",
                        currentTimeMillis()));
    const Crop& crop = *map.getCrop(3, 4);
    // The middle of cell (3, 4): 3 * 128 + 64 and 4 * 128 + 64.
    EXPECT_EQ(crop.getPos(), Vec2(448, 576));
    EXPECT_EQ(std::tuple(crop.stage, crop.growth, crop.watered), std::tuple(1, 15000, true));
    EXPECT_EQ(map.getObject(Kind::Prop, 1)->getPos(), Vec2(448, 576)) << "the wet patch";
    // Crop 1 comes without a watered flag and with a very old watering time, and no cell has its
    // id. It is still registered, so the next free id is 2.
    EXPECT_FALSE(map.getCropById(1)->watered);
    EXPECT_EQ(map.getNewId(Kind::Crop), 2) << "a crop without a cell keeps its id";
}

TEST_F(MapRepliesTest, OnlyAPushOfResourcesWritesCells) {
    GameMap& map = addMap(13, 4, 4);
    const std::string rock =
        R"( 13,[{"type":"Rock","id":2,"itemId":29003,"width":2,"height":3,"mapPosition":{"x":1,"y":3}}])";
    const std::string bare = describe(map);
    // Frame 0028 lists the rock as an object but leaves the cells as they were, so the description
    // only gains an entry at its end.
    receive("0028" + rock);
    EXPECT_EQ(describe(map), bare + "10/2 ");
    receive("0106" + rock);
    // The rock is 2 wide and 3 high from its bottom-left cell (1, 3), so it covers columns 1 and 2
    // of rows 1 to 3. This is its top-right corner, and the cells checked next lie just above and
    // to the right.
    EXPECT_TRUE(map.getMapBlock(2, 1)->blocked && map.getMapObjectByPosition(2, 1));
    EXPECT_FALSE(map.getMapBlock(2, 0)->blocked || map.getMapBlock(3, 1)->blocked);

    // Any cell of the rock finds it, here (1, 2). While the wait is set, the server's removal is
    // only noted, and the rock falls once the wait is cleared.
    map.setMapObjectWaitAction(1, 2);
    receive("0241 14,13,2,8");
    stepMap(map, 3);
    EXPECT_TRUE(map.getMapObjectByPosition(2, 1)->diedByOther) << "and still there, while the pickaxe swings";
    map.clearMapObjectWaitAction(1, 2);
    stepMap(map, 3);
    EXPECT_EQ(describe(map), bare);
}

TEST_F(MapRepliesTest, GrassOfAResourceListHasWholeNumbersAndOfTheGrassListFractions) {
    GameMap& map = addMap(13, 4, 1);
    // The missing y counts as 0, the only row there is.
    const std::string tuft = R"({"id":1,"width":2,"hp":12.5,"def":2.5,"mapPosition":{"x":1}})";
    const struct {
        std::string frame;
        float hp;
        float def;
    } cases[] = {
        {R"(0028 13,[{"type":"Grass",)" + tuft.substr(1) + "]", 12, 2},
        {"0027 13,[" + tuft + "]", 12.5f, 2.5f},
    };
    for (const auto& [frame, hp, def] : cases) {
        SCOPED_TRACE(frame);
        receive(frame);
        const auto* grass = dynamic_cast<const Grass*>(map.getObject(Kind::Grass, 1));
        ASSERT_TRUE(grass);
        EXPECT_EQ(std::tuple(grass->hp, grass->def), std::tuple(hp, def));
        // Both cases use id 1, so the first tuft has to go before the second arrives.
        map.removeObject(Kind::Grass, 1);
    }
}

TEST_F(MapRepliesTest, ARockBrokenOutOfViewGivesUpItsCellWithItsId) {
    GameMap& map = addMap(13, 4, 1);
    const auto pushRock = [this](int col) {
        receive(fmt::format(
            R"(0106 13,[{{"type":"Rock","id":1,"itemId":29001,"width":1,"height":1,"mapPosition":{{"x":{}}}}}])", col));
    };
    pushRock(0);
    const Weak<MapObject> broken = map.getMapObjectByPosition(0, 0);
    // No step runs between the break and the next push, so the new rock takes id 1 while the old
    // one may not have finished dying. The old one must then free column 0 without touching the
    // cell or the entry of its successor.
    receive("0241 8,13,1,8");
    pushRock(3);
    stepMap(map, 3);
    EXPECT_TRUE(broken.gone());
    EXPECT_FALSE(map.getMapBlock(0, 0)->blocked || map.getMapObjectByPosition(0, 0));
    EXPECT_TRUE(map.getMapBlock(3, 0)->blocked && map.getMapObjectByPosition(3, 0));
}

TEST_F(MapRepliesTest, TreesAreCheckedAgainstTheGridAndClearedByTheirCell) {
    GameMap& map = addMap(3, 12, 6);
    receive("0026 3,[" + tree(7, 11, 4) + "," + tree(8, 1, 1) + "]");
    EXPECT_EQ(map.getTree(11, 4)->hp, 12.5f);
    // As long as no cell names these trees, there is nothing they could contradict.
    EXPECT_THAT(sent(), testing::IsEmpty());

    map.getMapBlock(10, 4)->setOccupant(TileType::Tree, 7);
    // An empty list removes no tree but still runs the check, which reports that the grid has tree
    // 7 at column 10 while the tree stands at column 11.
    receive("0026 3,[]");
    EXPECT_THAT(sent(),
                testing::ElementsAre(testing::EndsWith("TreePosError:\nmapId=3 mapPos=10-4 id=7 treePos=11-4\n")));

    // The cell counts and not the id: the record names tree 7 but lies on tree 8's cell, so tree 8
    // is the one removed.
    receive("0312 3," + tree(7, 1, 1));
    EXPECT_THAT(map.getTreeList(), testing::ElementsAre(map.getTreeById(7)));
    EXPECT_FALSE(map.getMapBlock(1, 1)->blocked);
}

TEST_F(MapRepliesTest, ADropWaitsForItsSourceThenHopsLandsAndExpires) {
    GameMap& map = addMap(3, 6, 6);
    // The tree at (1, 1) is the source of drop 1. While it waits, that drop is held back, and only
    // drop 2 from column 4 appears.
    map.plantTree(1, 1, 1, 9001, 2, true, nullptr)->waitAction = true;
    const std::int64_t expiry = currentTimeMillis() + 1000;
    receive("0031 3,[" + drop(1, 1, expiry) + "," + drop(2, 4, expiry) + "]");
    stepMap(map);
    ASSERT_EQ(map.getDropItemList().size(), 1u);
    DropItem& first = *map.getDropItemList()[0];
    EXPECT_EQ(first.getId(), 2);
    EXPECT_FALSE(first.pickUp()) << "in the air";

    map.clearMapObjectWaitAction(1, 1);
    stepMap(map, 30);
    // By now it has landed. It can be picked up once, and a second try must not add the items
    // again.
    EXPECT_TRUE(first.pickUp());
    EXPECT_FALSE(first.pickUp());
    EXPECT_EQ(std::pair(Backpack::instance->at(0)->amount, Backpack::instance->at(0)->quality), std::pair(3, 2));
    first.destroy();

    ASSERT_EQ(map.getDropItemList().size(), 1u);
    const Weak<DropItem> second = map.getDropItemList()[0];
    // The released drop keeps the expiry it was sent with, so it disappears after these further
    // steps.
    stepMap(map, 35);
    EXPECT_TRUE(second.gone());
}

TEST_F(MapRepliesTest, ABuildingWithADoorGetsAnInteriorAndAnUpgradeReplacesIt) {
    MainGame& game = *MainGame::instance;
    // The exit inside the house has to be known before the building arrives, because its interior
    // and portals are made while the reply is handled.
    GameMap::parseFixedFlexibleData(Json::parse(R"([{"itemId":22002,"portalExit":{"x":3,"y":6}}])"));
    provideFile("maps/template_22002.tmj", R"({"width":8,"height":8,"tilewidth":128,"tileheight":128})");
    provideFile("maps/gidmap.xml", "<GidMap/>");
    GameMap& map = addMap(5, 10, 10);
    const std::string bare = describe(map);

    receive(R"(0039 {"typeId":22002,"mapIndex":5,"ownerId":8,"portalId":-1,"mapPosition":{"x":2,"y":5},"width":4,)"
            R"("height":3,"data":"oKCgoKCgoKCgQKCg"})");
    const Weak<Building> house = map.getBuildingById(1);
    ASSERT_TRUE(house);
    EXPECT_EQ(game.beauty, 0) << "another player's";
    // The house covers columns 2 to 5 of rows 3 to 5, and its door is in the bottom row.
    EXPECT_EQ(map.getPortalPosById(1), Vec2(3, 5));
    // A portal stores where it leads, not where it stands. An unknown id throws here instead of
    // adding an empty portal.
    const auto target = [&](int id) {
        const Portal& portal = game.portalTable.at(id);
        return std::tuple(portal.mapId, portal.x, portal.y, portal.linkedId);
    };
    // Portal 1 leads to the exit cell (3, 6) of the interior: 3 * 128 + 64 = 448 and 6 * 128 + 64
    // = 832.
    EXPECT_EQ(target(1), std::tuple(20001, 448, 832, 2));
    // The way back ends in front of the door: 256 is the left edge of the house and 192 one and a
    // half cells, and 768 is its lower edge with 96 pixels below it.
    EXPECT_EQ(target(2), std::tuple(5, 256 + 192, 768 + 96, 1));
    EXPECT_EQ(game.interiorMapBuildings[20001].get(), house.get());

    // The upgrade keeps the building's id and its owner, whom the message does not name, but makes
    // a new pair of portals and a new interior.
    receive(R"(0022 9,5,{"typeId":22002,"id":1,"mapPosition":{"x":2,"y":5}})");
    EXPECT_FALSE(house);
    EXPECT_EQ(map.getBuildingById(1)->ownerId, 8);
    EXPECT_EQ(map.getPortalPosById(3), Vec2(3, 5));
    EXPECT_EQ(target(3), std::tuple(20002, 448, 832, 4));
    EXPECT_FALSE(game.getPortal(1) || game.getPortal(2));

    map.removeBuildingById(1);
    EXPECT_EQ(describe(map), bare);
    EXPECT_TRUE(game.entryPortalBuildings.empty() && game.interiorMapBuildings.empty());
    // Removing the building clears the tables that link it, while its last portal and interior map
    // stay.
    EXPECT_TRUE(game.getPortal(3) && game.getMapById(20002));
}

TEST_F(MapRepliesTest, AnAreaIsUnlockedOnceHoweverOftenTheServerSaysSo) {
    GameMap& map = addMap(5, 6, 1);
    MainGame::instance->currentMap = &map;
    MapUnlockManager& areas = *MapUnlockManager::instance;
    areas.entries.clear();
    // Areas include their end cells and are cut to the map. Areas 1 and 2 share column 3, which is
    // therefore locked twice. Map 77 does not exist, so areas 3 and 4 have no cells to lock.
    areas.parseJson(Json::parse(R"([{"id":1,"mapId":5,"start":{"x":0},"end":{"x":3}},
                                    {"id":2,"mapId":5,"start":{"x":3},"end":{"x":900,"y":900}},
                                    {"id":3,"mapId":77},{"id":4,"mapId":77}])"));
    const auto counts = [&] {
        return std::array{map.getLockCount(0, 0), map.getLockCount(3, 0), map.getLockCount(5, 0)};
    };
    areas.apply();
    EXPECT_EQ(counts(), (std::array{1, 2, 1}));

    // Area 2 is named twice but lowers its counts once. The areas of map 77 and the unknown area
    // 40 change nothing.
    receive("0299 [2,2,3,4,40]");
    EXPECT_EQ(counts(), (std::array{1, 1, 0}));
    // Column 3 now belongs to area 1 alone, so that is the area offered.
    EXPECT_EQ(areas.showUnlockView(5, 3, 0), 1);
    EXPECT_EQ(map.objectsOf(Kind::Static).size(), 1u) << "the cloud of area 1";

    // Taken before the reply, as the reference sees the events that are added to the list later.
    const std::vector<int>& unlocked = listen(GameCustomEvent::UNLOCK_MAP);
    receive("0301 1");
    EXPECT_EQ(counts(), (std::array{0, 0, 0}));
    EXPECT_TRUE(map.objectsOf(Kind::Static).empty());
    EXPECT_THAT(unlocked, testing::ElementsAre(1));

    // After a new login the maps are fresh, and the old flags must not swallow the server's list.
    GameMap& again = addMap(5, 6, 1);
    areas.apply();
    receive("0299 [1]");
    EXPECT_EQ(again.getLockCount(0, 0), 0);
}

TEST_F(MapRepliesTest, ATreasureBoxOpensOnceAUtcDay) {
    GameMap& map = addMap(3, 4, 4);
    receive(R"(0036 3,22,[{"id":4,"typeId":26002,"mapPosition":{"x":1,"y":1}}])");
    Building* box = map.getBuildingById(4);
    map.openTreasureHandler(box);
    // Until the server has sent the box's record, opening it only logs this line and sends no
    // request.
    EXPECT_EQ(logCount("缺服务器或后台数据."), 1);

    // The test clock starts two hours after midnight UTC, so one millisecond before midnight is
    // already yesterday and the box may be opened again.
    const std::int64_t midnight = kStartMillis - 2 * 3'600'000;
    receive(fmt::format(R"(0339 [{{"id":4,"mapIndex":3,"open":true,"openTime":{}}}])", midnight - 1));
    map.openTreasureHandler(box);
    // The first call marks today's opening itself, so the second is turned away without waiting
    // for a reply, and a single request goes out.
    map.openTreasureHandler(box);
    EXPECT_THAT(sent(), testing::ElementsAre("0338 4"));
    EXPECT_EQ(logCount("今天已开启过."), 1);
}

}  // namespace
}  // namespace kyv
