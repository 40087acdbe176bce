/*
 * Judges item placements on small text-drawn maps and compares the outcome as text. The table test
 * asks judgePlacement directly, turns the returned cells into rows of letters with picture, and
 * checks the overall verdict beside them. The wall picture test goes through the map's
 * buildIndicator instead, where drawing and reading the verdict are two steps in a fixed order.
 */
#include "systems/items/ItemProvider.h"
#include "tests/support/game/MapTest.h"
#include "world/placement/PlacementRules.h"

namespace kyv {
namespace {

using PlacementTest = test::MapTest;
using Rows = std::vector<std::string>;
using enum Direction;

/// o is an allowed cell, x a refused one and + one in range.
Rows picture(const GameMap& map, const Placement& placement) {
    Rows rows(map.height, std::string(map.width, '.'));
    for (const auto& [cell, tint] : placement.cells) {
        if (map.isInside(cell.col, cell.row)) {
            // The tint's number picks the letter: 0 gives o, 1 gives x, and 2 to 4 give +. The row
            // index comes first, so cell {2, 0} changes the third letter of the first string.
            // Cells outside the map are skipped, as they would index past the rows.
            rows[cell.row][cell.col] = "ox+++"[static_cast<int>(tint)];
        }
    }
    return rows;
}

TEST_F(PlacementTest, EachKindOfItemHasItsOwnRule) {
    const struct {
        int itemId;
        int mapId;
        Rows ground;
        MapCell target;
        Direction facing;
        int charge;
        Rows shown;
        // Kept apart from the picture because neither follows from the other. Item 9001 shows an x
        // and is still allowed, while 22003 at the right edge shows nothing but o and is refused.
        bool allowed;
    } cases[] = {
        {22003, 1, {"...", "...", "..."}, {1, 1}, Up, 1, {".oo", ".oo", "..."}, true},
        {22003, 1, {"...", "...", "..."}, {1, 1}, Left, 1, {"oo.", "oo.", "..."}, true},
        {22003, 1, {"...", "...", "..#"}, {1, 1}, Down, 1, {"...", ".oo", ".ox"}, false},
        {22003, 1, {"...", "...", "..."}, {2, 1}, Right, 1, {"..o", "..o", "..."}, false},  // Over the edge.
        {22003, 101, {"...", "..."}, {0, 1}, Up, 1, {"xx.", "xx."}, false},                 // Not indoors.
        {36003, 1, {".."}, {0, 0}, Up, 1, {"x."}, false},                                   // Not outdoors.
        {26027, 1, {".."}, {0, 0}, Up, 1, {"x."}, false},                                   // No known shape.
        {25001, 1, {".r"}, {0, 0}, Up, 1, {"o."}, true},
        {25001, 1, {".r"}, {1, 0}, Up, 1, {".x"}, false},
        {25002, 1, {".."}, {0, 0}, Up, 1, {"x."}, false},  // A floor for indoors.
        {55001, 101, {"f.", ".."}, {0, 1}, Up, 1, {"xo", "oo"}, false},
        {22006, 1, {"..", ".."}, {0, 1}, Up, 1, {"xx", "xx"}, false},  // A water wheel needs both banks.
        {22006, 1, {"~~.", "..."}, {0, 1}, Up, 1, {"oo+", "oo+"}, true},
        {22004, 1, {".....", "....."}, {0, 1}, Up, 1, {"oo++.", "oo++."}, true},
        {9001, 1, {"f."}, {0, 0}, Up, 1, {"x."}, true},  // Tools, seeds and saplings only advise.
        {8006, 1, {"ff.", "..."}, {0, 0}, Up, 3, {"oox", "..."}, true},
        {8006, 1, {"ff.", "..."}, {0, 0}, Up, 6, {"o..", "..."}, true},
        {2001, 1, {"....", "r...", "...."}, {2, 2}, Left, 9, {"ooo.", "xoo.", "ooo."}, true},
        {4001, 1, {"....", "....", "...."}, {0, 0}, Down, 6, {"ooo.", "ooo.", "...."}, true},
        {13001, 1, {"..", ".."}, {0, 1}, Right, 9, {"..", "o."}, true},
    };
    for (const auto& [itemId, mapId, ground, target, facing, charge, shown, allowed] : cases) {
        SCOPED_TRACE(fmt::format("item {} on {}", itemId, testing::PrintToString(ground)));
        const GameMap& map = addMap(mapId, ground);
        // The template is dereferenced at once, so a case needs an item id that has one, even
        // where the item has no known shape.
        const Placement placement =
            judgePlacement(map, {*ItemProvider::instance->getTemplate(itemId), target, facing, charge});
        EXPECT_EQ(picture(map, placement), shown);
        EXPECT_EQ(placement.allowed, allowed);
    }
}

TEST_F(PlacementTest, APictureNeedsABareWallThatTheAvatarFaces) {
    GameMap& map = addMap(101, 3, 1);
    map.spawnWall(40001, 0, 0, true, 1, false);
    map.spawnWall(40001, 1, 0, true, 2, false);
    // This decor takes the wall at column 0. Column 1 keeps a bare wall and column 2 has none,
    // which gives the refusals below their different reasons.
    map.spawnWallDecor(0, 0, 38001, true, 1, false);
    const auto allows = [&](int col, Direction facing) {
        map.buildIndicator->drawIndicator(38001, col, 0, static_cast<int>(facing));
        // The flag belongs to the indicator and is read right after the draw, before another draw
        // can replace it.
        return map.buildIndicator->placeable;
    };
    EXPECT_TRUE(allows(1, Up));
    EXPECT_FALSE(allows(1, Right));
    EXPECT_FALSE(allows(0, Up));
    EXPECT_FALSE(allows(2, Up));
}

}  // namespace
}  // namespace kyv
