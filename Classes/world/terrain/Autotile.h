#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "world/MapBlock.h"

// Which picture a cell shows, given which of its neighbours are of the same ground.
namespace kyv {

/// A cell's eight neighbours as offsets. Entry i is bit i of a neighbour mask.
inline constexpr std::array<MapCell, 8> kNeighbourOffsets{
    {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}};

inline constexpr int kFullMask = 255;

/// The grounds that lie on top of the base. Entry i has the frames named "terrain_" and i + 1.
inline constexpr std::array kBlockTypeList{BlockType::Sand, BlockType::Meadow, BlockType::Shoal, BlockType::Reef};

/// Keeps a corner only where both edges beside it are set, which leaves 47 masks.
int reduceMask(int mask);
/// Whether a reduced mask has a second picture on the overlay layer.
bool hasOverlay(int reducedMask, bool base);
/// Inside a ground, and on water, the pictures repeat every seven cells.
constexpr int tileVariant(int col, int row) { return col % 7 + row % 7 * 7; }

std::string tileFrameName(std::string_view ground, bool base, int reducedMask, int variant);
std::string overlayFrameName(std::string_view ground, int reducedMask);
std::string waterFrameName(int variant);

}  // namespace kyv
