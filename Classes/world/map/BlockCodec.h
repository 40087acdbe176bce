#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "world/MapBlock.h"

namespace kyv {

/// The cells of a grid as the server sends it. Empty when the bytes end within a cell.
std::optional<std::vector<MAPBLOCK>> decodeBlocks(std::string_view bytes);

}  // namespace kyv
