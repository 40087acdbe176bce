#pragma once

#include <array>
#include <vector>

#include "foundation/Common.h"
#include "world/MapBlock.h"

/// The geometry of what the avatar can reach. A facing is 0 up, 1 right, 2 down or 3 left.
namespace kyv::reach {

/// How far ahead of the avatar the point lies on whose cell a building is placed.
inline constexpr float kPlacingDistance = 178;

inline constexpr float kDegreesPerRadian = 57.29578f;

/// `degrees`, or the same direction a turn further, whichever lies within half a turn of `from`.
constexpr float turnedTowards(float degrees, float from) {
    return degrees - from > 180 ? degrees - 360 : from - degrees > 180 ? degrees + 360 : degrees;
}

constexpr MapCell cellAt(Vec2 point) {
    return {static_cast<int>(point.x) / kTileSize, static_cast<int>(point.y) / kTileSize};
}

constexpr Vec2 centreOf(MapCell cell) { return (Vec2{cell.col, cell.row} + kCenter) * kTileSize; }

constexpr MapCell ahead(MapCell cell, int facing, int steps = 1) {
    constexpr std::array<MapCell, 4> kSteps{{{0, -1}, {1, 0}, {0, 1}, {-1, 0}}};
    const MapCell step = kSteps[static_cast<std::size_t>(facing) % kSteps.size()];
    return {cell.col + step.col * steps, cell.row + step.row * steps};
}

constexpr Vec2 ahead(Vec2 point, int facing, float pixels) {
    const MapCell step = ahead(MapCell{}, facing);
    return point + Vec2{step.col, step.row} * pixels;
}

/// Left, right, above, below.
constexpr std::array<MapCell, 4> neighboursOf(MapCell cell) {
    return {ahead(cell, 3), ahead(cell, 1), ahead(cell, 0), ahead(cell, 2)};
}

/// The cells that a charge of 3, 6 or 9 works from `target`, row by row from the target's. Any other works that alone.
std::vector<MapCell> chargePattern(MapCell target, int facing, int charge);

/// The cells that the straight line from one cell's centre to another's enters, in order and ending with `to`.
std::vector<MapCell> cellsOnLine(MapCell from, MapCell to);

}  // namespace kyv::reach
