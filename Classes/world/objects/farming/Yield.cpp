/*
 * Builds one item of the given amount for each id and asks the backpack about them together.
 */
#include "world/objects/farming/Yield.h"

#include "systems/items/Backpack.h"
#include "systems/items/ItemProvider.h"

namespace kyv {

bool fitsInBackpack(const std::vector<int>& itemIds, int amount) {
    std::vector<std::unique_ptr<Item>> items;
    for (const int itemId : itemIds) {
        // An id that yields no item takes no room.
        if (std::unique_ptr<Item> item = ItemProvider::instance->spawnItemWithAmount(itemId, amount)) {
            items.push_back(std::move(item));
        }
    }
    return Backpack::instance->tryPutMultiple(items);
}

}  // namespace kyv
