/*
 * Writes a stack's amount on a storage cell, or an empty text when there is no item.
 */
#include "views/common/cells/MutualMarketViewOnItem.h"

#include "systems/items/Item.h"

namespace kyv {

Ref<MutualMarketViewOnItem> MutualMarketViewOnItem::create() {
    return createView<MutualMarketViewOnItem>("game/mutualMarket/MutualMarketViewOnItem.csb");
}

void MutualMarketViewOnItem::setData(const Item* item) { setText("txt_num", item ? std::to_string(item->amount) : ""); }

}  // namespace kyv
