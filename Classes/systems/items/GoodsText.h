#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kyv {

/// "铜钱×80、胡萝卜×3": what a purchase, a sale or an order brings, for a toast. Empty when it brings nothing. Items
/// are item ids and amounts; one that the catalogue does not know is left out. Main thread.
std::string goodsText(int copper, const std::vector<std::pair<int, int>>& items);

}  // namespace kyv
