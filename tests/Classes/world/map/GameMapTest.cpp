/*
 * Exercises a GameMap through direct calls: loading, registering, culling, hoeing, shovelling,
 * mining and teardown, and also the chest and the minimap that work on such a map. A test usually
 * adds a map, acts on it, then compares cells, object lists, node counts or the log with values
 * worked out beforehand. Work that finishes over time, such as a tree falling, needs stepMap or
 * step before it is checked. Backpack, ItemProvider and MainGame are reached through shared
 * instances, so a test sets the slots or the beauty it depends on itself.
 */
#include "core/MainGame.h"
#include "engine/core/Random.h"
#include "engine/io/Json.h"
#include "engine/scene/Shapes.h"
#include "foundation/Tables.h"
#include "foundation/Utilities.h"
#include "systems/items/Backpack.h"
#include "systems/items/ItemProvider.h"
#include "tests/support/game/MapTest.h"
#include "world/minimap/Minimap.h"
#include "world/objects/buildings/Box.h"
#include "world/objects/drops/DropItem.h"
#include "world/objects/farming/Crop.h"
#include "world/objects/nature/Grass.h"
#include "world/objects/nature/Tree.h"
#include "world/objects/props/MapProp.h"

namespace kyv {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using Kind = MapObjectKind;
constexpr int kNew = GameMap::kNewId;

class GameMapTest : public test::MapTest {
protected:
    // The place names the bottom-left cell, and y is the lower edge of its row, hence row + 1. A 2
    // by 2 building placed at column 5, row 6 therefore covers columns 5 and 6 of rows 5 and 6.
    static Building* build(GameMap& map, int itemId, const PlaceData& place) {
        return map.spawnBuilding(itemId, static_cast<float>(place.col * kTileSize),
                                 static_cast<float>((place.row + 1) * kTileSize), &place, kNew, -1, false);
    }
    // Two by two cells need four bytes of cell data, one for each cell.
    static PlaceData square(int col, int row) { return {col, row, 2, 2, {0xa0, 0xa0, 0xa0, 0xa0}}; }

    // Replaces whatever the slot held and returns the item as it now lies in the backpack, which
    // is the pointer a chest has to be given.
    static Item* carry(int slot, int itemId, int amount) {
        Backpack::instance->exchange(slot, ItemProvider::instance->spawnItemWithAmount(itemId, amount));
        Backpack::instance->at(slot)->uniqueId = slot;
        return Backpack::instance->at(slot);
    }
};

TEST_F(GameMapTest, AMapFileGivesFloorAndPropsButOutdoorsNoFloor) {
    const auto layer = [](std::string_view name, const std::vector<char>& tiles) {
        std::string bytes;
        for (const char tile : tiles) {
            // A tile number takes four bytes, lowest first, so a small one is a single byte and
            // three zeros.
            bytes += {tile, 0, 0, 0};
        }
        return Json::object({{"name", name}, {"data", b64encode(bytes)}});
    };
    // The prop made from item 12001 looks for a frame under its own name, so the item's picture is
    // lent to it.
    frames::add("prop_12001", frames::get("item_12001"));
    // Only the entry element may map gid 0. If the other element counted too, the prop would come
    // out as item 1.
    provideFile("maps/gidmap.xml", R"(<GidMap><entry gid="0" itemId="12001"/><other gid="0" itemId="1"/></GidMap>)");
    const Json tilesets =
        Json::parse(R"([{"source":"interior.tsj","firstgid":1},{"source":"objects.tsx","firstgid":50}])");
    // Numbers are resolved by the last tileset whose firstgid is not above them. Floor tile 3 is 3
    // - 1 = 2 in the first set, giving tile_2. Wall tile 50 is 50 - 50 = 0 in the second, which
    // the gid map turns into item 12001, while 49 still belongs to the first set and gives no
    // prop.
    provideFile(
        "maps/room.tmj",
        Json::object({{"width", 2},
                      {"height", 2},
                      {"tilewidth", 128},
                      {"tileheight", 128},
                      {"tilesets", tilesets},
                      {"layers", Json::array({layer("Visual Layer", {1, 0, 3}), layer("Wall Layer", {0, 49, 0, 50})})}})
            .dump());
    // Map 100 counts as outdoors and map 101 as an interior: the same file gives both the prop,
    // but only the interior its floor.
    for (const int mapId : {100, 101}) {
        const Ref<GameMap> map = GameMap::create();
        map->mapId = mapId;
        map->loadTmj("maps/room.tmj");
        map->refreshMap();
        EXPECT_EQ(map->getTerrainFrameName(TerrainLayer::Base, 0, 1), mapId == 101 ? "tile_2" : "");
        EXPECT_EQ(map->getTerrainFrameName(TerrainLayer::Base, 1, 1), "") << "beyond the layer's data";
        ASSERT_EQ(map->objectsOf(Kind::Prop).size(), 1u);
        const auto& prop = dynamic_cast<MapProp&>(*map->getObject(Kind::Prop, 1));
        EXPECT_EQ(std::tuple(prop.propType, prop.mapCol, prop.mapRow), std::tuple(12001, 1, 1));
    }

    // 2000000000 * 9 cells do not fit into 32 bits, so the size has to be refused before a grid is
    // made. A file that does not exist ends the same way, with one log line and no cells.
    provideFile("maps/huge.tmj", R"({"width":2000000000,"height":9,"tilewidth":128,"tileheight":128})");
    for (const std::string file : {"maps/none.tmj", "maps/huge.tmj"}) {
        expectLog(file);
        const Ref<GameMap> map = GameMap::create();
        map->loadTmj(file);
        EXPECT_EQ(logCount(file), 1);
        EXPECT_EQ(map->getMapBlock(0, 0), nullptr);
    }
}

TEST_F(GameMapTest, ANewObjectTakesTheLowestFreeId) {
    GameMap& map = addMap(1, 12, 12);
    for (const int id : {1, 2, 4}) {
        map.plantGrass(id, 0, id, 0, true);
    }
    EXPECT_EQ(map.getNewId(Kind::Grass), 3);
    map.removeObject(Kind::Grass, 1);
    EXPECT_EQ(map.getNewId(Kind::Grass), 1);

    // The first building takes id 1 and the dummy holds id 2, so the next ones get 3 and 4:
    // dummies and real buildings share one row of ids.
    build(map, 22004, square(0, 4));
    map.spawnDummyBuilding(26413, 0, 0, 0, 0, 2, false);
    EXPECT_EQ(build(map, 22004, square(2, 4))->getId(), 3);
    EXPECT_EQ(build(map, 22004, square(4, 4))->getId(), 4);
}

TEST_F(GameMapTest, CullingAttachesExactlyWhatMeetsTheView) {
    GameMap& map = addMap(20, 64, 64);
    // A fixed seed makes a failing frame repeatable.
    Random random(3);
    // The map is 64 * 128 = 8192 pixels wide, so some objects and views lie partly or wholly
    // beyond its edges.
    const auto anywhere = [&] { return Vec2{random.between(-600, 8800), random.between(-600, 8800)}; };
    std::vector<Ref<MapObject>> objects;
    for (int id = 1; id <= 600; ++id) {
        // Every ninth object has a building's picture instead of an item's, to mix sizes of
        // bounds.
        objects.push_back(MapObject::createWithSpriteFrameName(id % 9 ? "item_12001" : "building_22013"));
        objects.back()->setParentMap(&map);
        objects.back()->setPos(anywhere(), true);
        map.registerObject(Kind::Prop, id, objects.back());
    }
    Vec2 corner;
    for (int frame = 0; frame < 150; ++frame) {
        // The view mostly slides a little and jumps on each tenth frame, which tests both small
        // updates and a complete change of what is seen.
        corner = frame % 10 == 0 ? anywhere() : corner + Vec2{90, -40};
        for (int count = 0; count < 60; ++count) {
            // Objects move between updates as well, half of them by a short step and half to
            // anywhere, so an object can enter or leave while the view has hardly moved.
            MapObject& object = *objects[random.below(600)];
            object.setPos(count % 2 ? anywhere() : object.getPos() + Vec2{70, 70}, true);
        }
        // After everything is dropped from view, the next update has to attach it again without
        // relying on what it knew before.
        if (frame % 37 == 0) {
            map.clearAllVisible();
        }
        const Rect view{corner, {1920, 1080}};
        map.updateVisible(view.x, view.maxX(), view.y, view.maxY());
        for (const MapObject* object : objects) {
            // The expected answer comes from a plain test of each object's bounds against the
            // view, independent of how the map searches.
            const Rect box{object->boundMinX, object->boundMinY, object->boundMaxX - object->boundMinX,
                           object->boundMaxY - object->boundMinY};
            ASSERT_EQ(object->isAttached(), box.intersects(view)) << "frame " << frame << ", " << box;
        }
    }
}

TEST_F(GameMapTest, TheHoeTakesOnlyFreeGroundOfItsArea) {
    GameMap& map = addMap(1, {".r...", ".....", "....."});
    // Three cells of the area are barred in different ways: the r in the map's rows at (1, 0), a
    // lock on (3, 1) and noFarm on (1, 2).
    map.changeLockCount({3, 1}, {3, 1}, 1);
    map.getMapBlock(1, 2)->noFarm = true;
    // Direction 1 is to the right, so this area spans columns 1 to 3 of rows 0 to 2. Nine cells
    // less the three barred ones leave six. The two calls after it add no more than (0, 0) between
    // them.
    map.hoeTile(1, 1, 1, 3, 3);
    map.hoeTile(0, 0, 4, 3, 3);
    map.hoeTile(0, 0, 0, 1, 9);
    std::string hoed;
    for (int index = 0; index < 15; ++index) {
        hoed += map.checkFarm(index % 5, index / 5, 0) ? 'f' : '.';
    }
    EXPECT_EQ(hoed,
              "f.ff."
              ".ff.."
              "..ff.");
}

TEST_F(GameMapTest, TheLastTuftDecidesWhetherTheSickleCuts) {
    GameMap& map = addMap(1, 3, 1);
    map.plantGrass(0, 0, 1, 0, true);
    map.plantGrass(1, 0, 2, 0, true)->def = 2;
    // Three cells wide, the stroke ends on the tuft with def 2 and reports no cut. One cell wide,
    // it meets only the weaker tuft and succeeds. On the bare third cell even a strength of 9 cuts
    // nothing.
    EXPECT_FALSE(map.reapTile(0, 0, 1, 1, 1, 3, false));
    EXPECT_TRUE(map.reapTile(0, 0, 1, 1, 1, 1, false));
    EXPECT_FALSE(map.reapTile(2, 0, 1, 9, 1, 1, false));
}

TEST_F(GameMapTest, TheShovelLeavesNoTraceOfWhatItTakes) {
    GameMap& map = addMap(1, 12, 12);
    // Text of the cells and objects together with the node count is the state that must come back
    // at the end.
    const std::string bare = describe(map);
    const std::size_t nodes = map.children().size();
    MainGame::instance->beauty = 100;

    map.hoeTile(0, 0, 0, 1, 1);
    // Watering also lays a wet patch, a prop of its own, which must vanish with the crop.
    map.plantCrop(0, 0, 8006, nullptr, kNew)->water();
    map.plantFlower(1, 0, 34001, nullptr, kNew);
    map.plantTree(2, 0, kNew, 9001, 2, true, nullptr);
    map.spawnWall(23001, 3, 0, true, kNew, true);
    map.spawnRoadtile(4, 0, 25001);
    const PlaceData chest{5, 0, 1, 1, {0xa0}};
    map.spawnBox(5, 0, 35001, &chest, kNew);
    map.spawnCarpet(0, 11, 55001, true, kNew);
    // Held weakly, so the test can see the building die without keeping it alive.
    const Weak<Building> well = build(map, 22004, square(5, 6));
    // Beauty is lost only with the player's own buildings, so the owner is set along with the 30
    // that the last check subtracts.
    well->beauty = 30;
    well->ownerId = kUserId;
    stepMap(map);
    // The carpet was laid at (0, 11) but reaches up and to the right as far as this cell.
    EXPECT_EQ(map.getMapBlock(1, 10)->carpetId, 1);
    // Two cells of range on every side.
    EXPECT_EQ(map.getFacilityRange(3, 3).wells + map.getFacilityRange(8, 8).wells, 2);
    EXPECT_EQ(map.getFacilityRange(2, 3).wells + map.getFacilityRange(8, 9).wells, 0);

    // A busy building refuses the shovel, and the flag has to be cleared again or the round of
    // strokes below would leave it standing.
    well->setBusy(true, ItemType::Dish);
    map.shoveTile(6, 5, 0, 1, 1);
    EXPECT_EQ(logCount("建筑占用中！"), 1);
    ASSERT_TRUE(well);
    well->setBusy(false, ItemType::None);

    // One stroke for each thing placed. The carpet and the well are hit on a cell other than the
    // one they were placed by, which must remove them whole.
    for (const MapCell cell : {MapCell{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {1, 10}, {6, 5}}) {
        map.shoveTile(cell.col, cell.row, 0, 1, 1);
    }
    EXPECT_TRUE(map.checkFarm(0, 0, 0)) << "the first stroke takes only the crop";
    map.shoveTile(0, 0, 0, 1, 1);
    stepMap(map);
    EXPECT_EQ(describe(map), bare);
    EXPECT_EQ(map.children().size(), nodes);
    EXPECT_TRUE(map.objectsOf(Kind::Prop).empty());
    EXPECT_TRUE(well.gone());
    EXPECT_EQ(MainGame::instance->beauty, 100 - 30 - 2 - ItemProvider::instance->getTemplate(55001)->value(0));
}

TEST_F(GameMapTest, AWideShovelSparesYoungTreesAfterItsFirstCell) {
    GameMap& map = addMap(1, 3, 1);
    for (int col = 0; col < 3; ++col) {
        map.plantTree(col, 0, kNew, 9001, col == 2 ? 2 : 0, true, nullptr);
    }
    // The first cell is dug whatever grows there, so its young tree goes. Of the other two, the
    // grown tree at column 2 goes and the young one at column 1 stays.
    map.shoveTile(0, 0, 1, 1, 3);
    EXPECT_THAT(map.getTreeList(), ElementsAre(map.getTree(1, 0)));
}

TEST_F(GameMapTest, TeardownReleasesEveryObject) {
    GameMap& map = addMap(1, 12, 12);
    std::vector<Weak<MapObject>> objects{map.plantTree(1, 1, kNew, 9001, 2, true, nullptr),
                                         map.plantCrop(2, 2, 8006, nullptr, kNew), map.popItem(50, 50, 12001, 1, kNew),
                                         build(map, 22004, square(5, 6)),
                                         map.getStaticById(map.spawnStatic(0, 0, "item_12001"))};
    // A dying tree leaves the registry at once but lives on while it falls, so teardown has to
    // release an object that the map's lists no longer name.
    map.getTree(1, 1)->deathPending = true;
    stepMap(map, 3);
    ASSERT_TRUE(objects[0] && !map.getTree(1, 1)) << "falling, and no longer registered";
    map.eradicate();
    step();
    for (const Weak<MapObject>& object : objects) {
        EXPECT_TRUE(object.gone());
    }
    EXPECT_EQ(map.getMapBlock(0, 0), nullptr);
}

TEST_F(GameMapTest, MineStairsAppearOnceTheirRockIsGoneAndBlockWhileLocked) {
    frames::add("prop_36363", frames::get("item_12001"));
    GameMap& map = addMap(133, 2, 1);
    map.mineDoorCell = {1, 0};
    // The door lies under the second cell, whose hp of 1 means its rock still stands.
    map.setMineCells({{}, {.locked = 1, .hp = 1}});
    map.refreshMine();
    EXPECT_TRUE(map.objectsOf(Kind::MinePortal).empty());

    map.getMineMapBlock(1, 0)->hp = 0;
    map.refreshMine();
    // The block is held by reference, so each call reads its present state. The plus makes blocked
    // an int that can be compared with 0 and 1.
    const auto stairs = [&block = *map.getMapBlock(1, 0)] { return std::pair(block.tileType, +block.blocked); };
    EXPECT_EQ(stairs(), std::pair(TileType::LockedMinePortal, 1));
    EXPECT_TRUE(map.unLockMinePortal(1, 0, 36363));
    EXPECT_EQ(stairs(), std::pair(TileType::MinePortal, 0));

    map.clearMineData();
    EXPECT_EQ(stairs(), std::pair(TileType::None, 0));
    EXPECT_TRUE(map.objectsOf(Kind::MinePortal).empty());
}

TEST_F(GameMapTest, NoCreatureJumpsOutOfAnUnknownTrap) {
    GameMap& map = addMap(133, 2, 1);
    map.setMineCells({{.trapType = 0}, {.trapType = 13}});
    // Column 2 is one past the edge of the map, so a missing cell is covered besides the types 0
    // and 13.
    for (int col = 0; col <= 2; ++col) {
        map.createTrickSprite(col, 0);
    }
    EXPECT_EQ(logCount("no creature hides"), 3);
    EXPECT_TRUE(map.objectLayer->children().empty());
}

TEST_F(GameMapTest, AChestFillsItsSlotsInOrder) {
    Box& box = *addMap(1, 2, 2).spawnBox(0, 0, 35001, nullptr, 4);
    // Reading the sent messages empties the list, which drops those from setting up.
    sent();
    EXPECT_TRUE(box.put(carry(2, 12001, 80)));
    // A stack holds 99: of these 50, 19 top up the first slot from 80 and the other 31 open the
    // second.
    EXPECT_TRUE(box.put(carry(2, 12001, 50)));
    EXPECT_EQ(std::pair(box.at(0)->amount, box.at(1)->amount), std::pair(99, 31));
    EXPECT_EQ(Backpack::instance->at(2), nullptr);
    // The numbers are the backpack slot, the box id, the box slot and the amount, with slots
    // counted from 1.
    EXPECT_THAT(sent(), ElementsAre(EndsWith(" 3,4,1,80"), EndsWith(" 3,4,1,19"), EndsWith(" 3,4,2,31")));

    EXPECT_FALSE(box.put(carry(1, 35001, 1)));
    EXPECT_EQ(logCount("箱子不可以放在箱子里！"), 1);

    carry(0, 12001, 90);
    // Slot 0 holds 90 and slot 1 the refused box, so only 9 more fit. Taking part of a stack still
    // counts as success and leaves 31 - 9 = 22 behind.
    Backpack::instance->setUsableSlots(2);
    EXPECT_TRUE(box.get(1));
    EXPECT_FALSE(box.get(1)) << "the backpack is full now";
    EXPECT_EQ(std::pair(Backpack::instance->at(0)->amount, box.at(1)->amount), std::pair(99, 22));
    Backpack::instance->setUsableSlots(3);
    EXPECT_TRUE(box.get(1));
    EXPECT_EQ(box.at(1), nullptr);
    EXPECT_THAT(sent(), ElementsAre(EndsWith(" 2,4,1,9"), EndsWith(" 2,4,3,22")));
}

TEST_F(GameMapTest, TheMinimapKeepsEveryCellOfALargeMap) {
    GameMap& map = addMap(1, 140, 140);
    map.spawnRoadtile(4, 5, 25001);
    EXPECT_EQ(Minimap::create(2), nullptr);
    const Ref<Minimap> minimap = Minimap::create(1);
    ASSERT_EQ(minimap->children().size(), 14u);
    const auto meshOf = [&](int layer) -> const Mesh& {
        return dynamic_cast<MeshNode&>(*minimap->children()[layer]).mesh();
    };
    // 140 * 140 cells less the road cell are 19599 quads of four vertices, so the highest index is
    // 78395. That is beyond 65535, where 16-bit indices would wrap round.
    EXPECT_EQ(std::ranges::max(meshOf(0).indices()), (140u * 140 - 1) * 4 - 1);
    // Cells are 32 units wide here and y runs upwards, so row 5 is measured down from the top edge
    // at 140 * 32.
    EXPECT_EQ(meshOf(4).bounds().center(), Vec2(4 * 32 + 16, 140 * 32 - (5 * 32 + 16)));
    minimap->setScale(0.25f);
    EXPECT_EQ(minimap->children()[0]->worldBox(), Rect(-280, -280, 560, 560));
    // A road tile without neighbours uses piece 8 of the road pictures.
    EXPECT_EQ(meshOf(4).vertices()[0].uv, frames::get("minimap_road_8")->uv().origin());
}

}  // namespace
}  // namespace kyv
