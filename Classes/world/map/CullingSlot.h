#pragma once

#include <cstdint>

#include "world/MapObjectKind.h"

namespace kyv {

class GameMap;

/// A rectangle of the culling index's squares, both ends included.
struct SquareRange {
    std::int16_t left = 0;
    std::int16_t right = -1;
    std::int16_t top = 0;
    std::int16_t bottom = -1;

    bool operator==(const SquareRange&) const = default;
};

/// What a map keeps inside each object that it has registered. Nobody else reads or writes it.
struct CullingSlot {
    GameMap* map = nullptr;  ///< It clears this before it lets go of the object.
    MapObjectKind kind{};
    int id = 0;

    SquareRange squares;         ///< Where the object is filed.
    std::uint64_t serial = 0;    ///< Order of entry into the index, 0 while outside it.
    std::uint64_t lastPass = 0;  ///< The last pass that picked the object.
    bool moved = false;          ///< Waits to be filed again.
};

}  // namespace kyv
