#pragma once

#include <algorithm>
#include <vector>

#include "foundation/Tiles.h"
#include "world/MapBlock.h"

namespace kyv {

/// The cells that a tool covers from (col, row): `length` of them along `facing` and `breadth` across it, row by row
/// from the top-left one. They may lie outside the map. A facing that is none covers nothing.
inline std::vector<MapCell> toolArea(int col, int row, int facing, int breadth, int length) {
    constexpr int kLongestReach = 64;
    constexpr int kFarthestCell = 1 << 20;
    col = std::clamp(col, -kFarthestCell, kFarthestCell);
    row = std::clamp(row, -kFarthestCell, kFarthestCell);
    const int half = (std::clamp(breadth, 0, kLongestReach) - 1) / 2;
    const int reach = std::clamp(length, 0, kLongestReach) - 1;

    MapCell first;
    MapCell last;
    switch (static_cast<Direction>(facing)) {
        case Direction::Up: first = {col - half, row - reach}, last = {col + half, row}; break;
        case Direction::Right: first = {col, row - half}, last = {col + reach, row + half}; break;
        case Direction::Down: first = {col - half, row}, last = {col + half, row + reach}; break;
        case Direction::Left: first = {col - reach, row - half}, last = {col, row + half}; break;
        default: return {};
    }
    std::vector<MapCell> cells;
    for (int y = first.row; y <= last.row; ++y) {
        for (int x = first.col; x <= last.col; ++x) {
            cells.push_back({x, y});
        }
    }
    return cells;
}

}  // namespace kyv
