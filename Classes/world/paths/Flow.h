#pragma once

#include <cstdint>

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

}  // namespace kyv
