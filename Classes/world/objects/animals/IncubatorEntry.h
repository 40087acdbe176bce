#pragma once

#include <cstdint>

#include "foundation/Common.h"

namespace kyv {

class PoultryHouse;

/// One egg in a hen house's incubator. Times are in ms.
struct IncubatorEntry {
    int id = 0;          ///< The server's; 0 until it has answered.
    int animalType = 0;  ///< The template of what will hatch.
    std::int64_t start = 0;
    std::int64_t end = 0;
    std::int64_t remaining = 0;  ///< 0 when it is ready.
    Weak<PoultryHouse> house;
};

}  // namespace kyv
