/*
 * Turns a target or a pair of cells into a list of grid cells by integer arithmetic alone, without
 * state and without looking at a map, so callers must test each cell themselves.
 */
#include "actors/player/Reach.h"

#include <cstdlib>

namespace kyv::reach {

std::vector<MapCell> chargePattern(MapCell target, int facing, int charge) {
    constexpr int kBreadth = 3;
    // Any other charge, such as 1, means the target alone.
    if (charge != 3 && charge != 6 && charge != 9) {
        return {target};
    }
    const auto direction = static_cast<Direction>(facing);
    const bool vertical = direction == Direction::Up || direction == Direction::Down;
    const int depth = charge / kBreadth;
    // Charge 6 facing right from (10, 10) has depth 2 and covers columns 10 and 11 in rows 10, 9
    // and 8.
    const int colStep = direction == Direction::Left ? -1 : 1;
    const int rowStep = direction == Direction::Down ? 1 : -1;

    std::vector<MapCell> cells;
    for (int row = 0; row < (vertical ? depth : kBreadth); ++row) {
        for (int col = 0; col < (vertical ? kBreadth : depth); ++col) {
            cells.push_back({target.col + col * colStep, target.row + row * rowStep});
        }
    }
    return cells;
}

// Leaves out the first cell, includes the last, and moves one column or row at a time. From (0, 0)
// to (2, 1) it gives (1, 0), (1, 1), (2, 1). Equal cells give an empty list.
std::vector<MapCell> cellsOnLine(MapCell from, MapCell to) {
    const int columns = std::abs(to.col - from.col);
    const int rows = std::abs(to.row - from.row);
    std::vector<MapCell> cells;
    for (int across = 0, down = 0; across < columns || down < rows;) {
        // Whichever cell border the line meets first.
        if ((2 * across + 1) * rows < (2 * down + 1) * columns) {
            ++across;
        } else {
            ++down;
        }
        cells.push_back(
            {from.col + (to.col < from.col ? -across : across), from.row + (to.row < from.row ? -down : down)});
    }
    return cells;
}

}  // namespace kyv::reach
