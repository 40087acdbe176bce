/*
 * Each gain becomes one "name×amount" part and the separator goes in at the final join, so skipped
 * items leave no stray "、".
 */
#include "systems/items/GoodsText.h"

#include <fmt/ranges.h>

#include "systems/items/Item.h"
#include "systems/items/ItemProvider.h"

namespace kyv {

std::string goodsText(int copper, const std::vector<std::pair<int, int>>& items) {
    std::vector<std::string> parts;
    if (copper > 0) {
        parts.push_back(fmt::format("铜钱×{}", copper));
    }
    for (const auto& [itemId, amount] : items) {
        // An amount below 1 is dropped before the catalogue is asked.
        const Item* item = amount > 0 ? ItemProvider::instance->getTemplate(itemId) : nullptr;
        if (item) {
            parts.push_back(fmt::format("{}×{}", item->name, amount));
        }
    }
    return fmt::to_string(fmt::join(parts, "、"));
}

}  // namespace kyv
