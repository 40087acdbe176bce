#pragma once

#include <cstdint>

#include "engine/core/Geometry.h"

namespace kyv {

/// The distance of a cell from which no path leads to the target.
inline constexpr int kNoPath = 0xffff;

inline constexpr int kPlayerPathfindingId = 1;

/// The top byte of a pathfinding id.
enum class MoverClass { Npc = 1, UnrealNpc = 2, Animal = 3, Pet = 4, WildAnimal = 5, UnrealWildAnimal = 6 };

constexpr int makePathfindingId(MoverClass moverClass, int number) {
    return static_cast<int>(moverClass) << 24 | (number & 0xffffff);
}

/// One cell of a heat map.
struct FlowBlock {
    std::uint32_t distance : 24 = 0;
    std::uint32_t direction : 8 = 0;  ///< Indexes `flowIndex`.
};

/// A mover's last reading of its flow field. It holds while the mover stays in the cell and its field has not been
/// written; only the mover's own update uses it.
struct FlowMemo {
    std::uint64_t change = 0;  ///< 0 before the first reading.
    int id = 0;
    int col = 0;
    int row = 0;
    engine::Vec2 way;
};

}  // namespace kyv
