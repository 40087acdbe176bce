#pragma once

#include <vector>

namespace kyv {

/// Whether the backpack can take `amount` of each of the items. It tells the player when it cannot. Main thread.
bool fitsInBackpack(const std::vector<int>& itemIds, int amount);

}  // namespace kyv
