/*
 * Checks how terrain cells choose their frames, what an edit does to neighbouring cells and to the
 * server, and how much ground reaches the renderer. Maps come from rows of letters or from plain
 * sizes, are changed through the same editing calls, and are then read back as frame names, map
 * blocks, sent messages, toasts or pixels. Several tests depend on order: a map is hidden before
 * its refresh, and names are recorded before a refresh could replace them.
 */
#include "engine/core/Random.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Stage.h"
#include "tests/support/game/MapTest.h"
#include "world/terrain/FarmlandProvider.h"

namespace kyv {
namespace {

using TerrainTest = test::MapTest;
using Ground = TerrainLayer;

// Writes one line per map row, layer after layer, so that two maps compare as a single string. On
// a map 3 wide, index 5 is column 2 of row 1, and as the last column it ends the line.
std::string allFrames(const GameMap& map) {
    std::string text;
    for (int layer = 0; layer < kTerrainLayerCount; ++layer) {
        for (int index = 0; index < map.width * map.height; ++index) {
            text += map.getTerrainFrameName(static_cast<Ground>(layer), index % map.width, index / map.width);
            text += index % map.width == map.width - 1 ? '\n' : '|';
        }
    }
    return text;
}

// The cell looked at is column 1, row 1, which is the middle of a 3 by 3 map and the last cell of
// a 2 by 2 one. The masks in these names fit weights of 1, 2, 4 for the row above, 8 and 16 for
// left and right, and 32, 64, 128 for the row below. In base_208 the right, lower and lower right
// neighbours lie beyond the edge and count as land: 16 + 64 + 128. The upper right one is land
// too, but water above keeps that corner out.
TEST_F(TerrainTest, ACellShowsThePictureOfItsNeighbours) {
    const struct {
        std::vector<std::string> rows;
        Ground layer;
        std::string_view frame;
        std::string_view overlay;
    } cases[] = {
        {{"~~~", "~.~", "~~~"}, Ground::Base, "base_0", ""},
        {{"...", ".~.", "..."}, Ground::Base, "water_8", ""},
        {{"...", ". .", "..."}, Ground::Base, "", ""},
        {{".sm", "s.m", "..."}, Ground::Base, "land_8", ""},
        {{"..~", "..~", "~~~"}, Ground::Base, "base_11", "base_overlay_11"},
        {{"~..", "...", "..."}, Ground::Base, "base_254", ""},
        {{"~~", "~."}, Ground::Base, "base_208", "base_overlay_208"},  // Beyond the edge is land...
        {{"..", ".f"}, Ground::Farm, "farm_0", ""},                    // ...but no farmland.
        {{"ff.", "ff.", "..."}, Ground::Farm, "farm_11", ""},
        {{"f.f", ".f.", "f.f"}, Ground::Farm, "farm_0", ""},
        {{"fff", "fff", "fff"}, Ground::Farm, "farm_255_8", ""},
        {{".s.", "msm", "..."}, Ground::Terrain, "terrain_1_2", "terrain_1_overlay_2"},
        {{"sss", "mmm", "mm."}, Ground::Terrain, "terrain_2_120", "terrain_2_overlay_120"},
        {{"...", ".rr", ".r."}, Ground::Road, "road_25001_80", "road_25001_overlay_80"},
    };
    for (const auto& [rows, layer, frame, overlay] : cases) {
        SCOPED_TRACE(testing::PrintToString(rows));
        const GameMap& map = addMap(1, rows);
        EXPECT_EQ(map.getTerrainFrameName(layer, 1, 1), frame);
        EXPECT_EQ(map.getTerrainFrameName(overlayOf(layer), 1, 1), overlay);
    }
}

TEST(FarmlandProvider, ACornerCountsOnlyOnceBothItsEdgesHave) {
    // Corner 7 lies between edges 4 and 8, so in {7, 8} it does not count yet, and it does once 4
    // joins. Ignoring such corners leaves 47 distinct neighbourhoods of the 256 possible, and the
    // full one has the last number.
    EXPECT_EQ(FarmlandProvider::getFarmlandNumber({}), 1);
    EXPECT_EQ(FarmlandProvider::getFarmlandNumber({7, 8}), 4);
    EXPECT_EQ(FarmlandProvider::getFarmlandNumber({7, 8, 4}), 16);
    EXPECT_EQ(FarmlandProvider::getFarmlandNumber({1, 2, 3, 4, 6, 7, 8, 9}), 47);
}

TEST_F(TerrainTest, LocalEditsLookLikeAFreshTiling) {
    GameMap& map = addMap(1, 9, 9);
    // A fixed seed gives the same edits on every run, so a mismatch can be repeated.
    Random random(5);
    for (int count = 0; count < 300; ++count) {
        const int col = random.below(9);
        const int row = random.below(9);
        // The value 1 is listed twice, so it comes up two times in five and the others once.
        const auto ground = static_cast<BlockType>(std::array{1, 1, 2, 3, 5}[random.below(5)]);
        switch (random.below(5)) {
            case 0: map.hoeTile(col, row, random.below(4), 1, 2); break;
            case 1: map.spawnRoadtile(col, row, 25001 + random.below(2)); break;
            case 2: map.shoveTile(col, row, random.below(4), 3, 1); break;
            // Draws 3 and 4 both end here, which makes two edits in five a change of ground.
            default: map.editMap(col, row, ground, true);
        }
        if (count % 10 == 9) {
            // The names must be taken before refreshMap, which tiles the whole map anew and would
            // wipe out a difference left by the local edits. Checking after every tenth edit keeps
            // the search for a culprit short.
            const std::string edited = allFrames(map);
            map.refreshMap();
            ASSERT_EQ(edited, allFrames(map)) << "after " << count << " edits";
        }
    }
}

TEST_F(TerrainTest, AHiddenMapLaysItsGroundWhenFirstShownReadOrChanged) {
    const std::vector<std::string> rows{"~~~~~~", "~..s.~", "~.ff.~", "~r.rm~", "~~~~~~"};
    GameMap& shown = addMap(1, rows);
    GameMap& hidden = addMap(2, rows);
    // Hiding comes before the refresh, so the three edits below meet a map whose ground has not
    // been laid yet. The visible twin takes the same edits on laid ground and serves as the
    // reference.
    hidden.setVisible(false);
    hidden.refreshMap();
    for (GameMap* map : {&shown, &hidden}) {
        map->editMap(4, 1, BlockType::Water, true);
        map->hoeTile(1, 1, 1, 1, 1);
        map->spawnRoadtile(2, 3, 25001);
    }
    EXPECT_EQ(hidden.getTerrainFrameName(Ground::Base, 4, 1), "water_11");
    EXPECT_EQ(allFrames(hidden), allFrames(shown));

    GameMap& drawn = addMap(3, rows);
    // With the other maps hidden too, the draw calls counted below can come from this map alone.
    shown.setVisible(false);
    hidden.setVisible(false);
    drawn.setVisible(false);
    drawn.refreshMap();
    scene().add<Camera>(unsigned{kWorldCameraMask}).setPosition({0, -1080});
    step();
    Stage::get().compose();
    EXPECT_EQ(Stage::get().statistics().drawCalls, 0);
    drawn.setVisible(true);
    step();
    Stage::get().compose();
    EXPECT_GT(Stage::get().statistics().drawCalls, 0) << "its ground, laid as it is shown";
}

TEST_F(TerrainTest, NewWaterTurnsItsBanksToGrassAndTellsTheServerOfThemFirst) {
    GameMap& map = addMap(1, {"s..", ".s.", "~.m"});
    // The cell is sand already, so this edit changes nothing and must send nothing.
    map.editMap(1, 1, BlockType::Sand, true);
    EXPECT_THAT(sent(), testing::IsEmpty());

    map.editMap(1, 1, BlockType::Water, true);
    // The sand at 0,0 and the m cell at 2,2 touch the new water and are sent as ground 1 before
    // the water itself. The grass around it and the old water at 0,2 need no message.
    EXPECT_THAT(sent(), testing::ElementsAre(testing::EndsWith(" 0,0,1"), testing::EndsWith(" 2,2,1"),
                                             testing::EndsWith(" 1,1,3")));
    EXPECT_TRUE(map.getMapBlock(1, 1)->blocked);
    EXPECT_TRUE(map.getMapBlock(2, 0)->noFarm);

    map.editMap(1, 1, BlockType::Grass, true);
    EXPECT_FALSE(map.getMapBlock(1, 1)->blocked);
    EXPECT_FALSE(map.getMapBlock(2, 0)->noFarm);
    // Cell 0,1 touches the water at 0,2, so filling the middle must not clear its mark, while 2,0
    // has no other water near it.
    EXPECT_TRUE(map.getMapBlock(0, 1)->noFarm) << "still beside the other water";
}

TEST_F(TerrainTest, ARefusedEditSaysWhy) {
    GameMap& map = addMap(1, {"r.f...~", "r......"});
    // Cells 0,0 and 0,1 carry road as well, yet the toasts expected for them speak of the lock and
    // of the carpet.
    map.changeLockCount({0, 0}, {0, 0}, 1);
    map.getMapBlock(0, 1)->carpetId = 1;
    const struct {
        MapCell cell;
        BlockType ground;
        std::string_view toast;
    } cases[] = {
        {{0, 0}, BlockType::Sand, "该区域尚未解锁！"},         {{0, 1}, BlockType::Sand, "请先移除地毯！"},
        {{2, 0}, BlockType::Sand, "该先移除地块设施！"},       {{3, 1}, BlockType::Water, "水面地块周围必须空旷！"},
        {{5, 1}, BlockType::Sand, "水域周围不可布置此地块！"}, {{7, 0}, BlockType::Sand, "该区域不可编辑！"},
    };
    for (const auto& [cell, ground, toast] : cases) {
        EXPECT_FALSE(map.checkMapEditable(cell.col, cell.row, ground));
        // Exactly one toast may appear for a refusal, even where several reasons would apply.
        EXPECT_THAT(takeToasts(), testing::ElementsAre(toast));
    }
    // The same cell refuses sand in the table because the water at 6,0 touches it, but more water
    // is welcome there.
    EXPECT_TRUE(map.checkMapEditable(5, 1, BlockType::Water));
    EXPECT_TRUE(map.checkMapEditable(6, 0, BlockType::Sand)) << "a lone pool may be filled";
}

TEST_F(TerrainTest, OnlyTheGroundAroundTheViewIsDrawn) {
    GameMap& map = addMap(1, 128, 128);
    Camera& camera = scene().add<Camera>(unsigned{kWorldCameraMask});
    for (const Vec2 corner : {Vec2{0, -1080}, Vec2{9000, -9000}}) {
        camera.setPosition(corner);
        step();
        Stage::get().compose();
        EXPECT_EQ(Stage::get().statistics().drawCalls, 1);
        // The map has 16384 cells, which at four vertices each would make 65536, so this limit
        // fails if the whole ground is submitted.
        EXPECT_LT(Stage::get().statistics().vertices, 4000u);
    }
    map.editMap(75, 66, BlockType::Water, true);
    const Bitmap picture = render();
    // Rows run downwards in negative y, so the middle of column 75, row 66 is at 75.5 and -66.5
    // tiles. Screen y counts from the bottom and bitmap rows from the top, hence the subtraction
    // below.
    const Vec2 pool = camera.worldToScreen({75.5f * kTileSize, -66.5f * kTileSize});
    const Color water = picture.at(static_cast<int>(pool.x), picture.height() - static_cast<int>(pool.y));
    EXPECT_GT(water.b, water.g);
    // These are the corner pixels of the 1920 by 1080 picture, where missing ground would show
    // first.
    for (const auto& [x, y] : {std::pair{0, 0}, {1919, 0}, {0, 1079}, {1919, 1079}}) {
        EXPECT_GT(picture.at(x, y).g, picture.at(x, y).b + 40) << "grass up to " << x << ',' << y;
    }
}

}  // namespace
}  // namespace kyv
