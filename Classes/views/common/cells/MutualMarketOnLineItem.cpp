/*
 * Shows goods in a stall cell, or the empty state. The three setters work out name, picture,
 * amount and price and pass them to `show`, which first turns the cell back to occupied, so a cell
 * can go from empty to filled and back.
 */
#include "views/common/cells/MutualMarketOnLineItem.h"

#include "systems/shops/ShopSystem.h"
#include "views/common/ItemPictures.h"

namespace kyv {

Ref<MutualMarketOnLineItem> MutualMarketOnLineItem::create() {
    return createNode<MutualMarketOnLineItem>("game/mutualMarket/MutualMarketOnLineItem.csb");
}

void MutualMarketOnLineItem::setData(const MutualMarketGoods* goods) {
    if (goods) {
        return show(goods->name, iconOf(goods->itemId), goods->itemAmount, goods->totalPrice);
    }
    setOccupied(false);
    // The icon is a child of the frame and would stay on the empty picture if it were not removed.
    removeIcon(widget("frame"));
}

void MutualMarketOnLineItem::setByData(const MutualMarketGoods& goods) {
    // The price is for what remains, at a unit price cut to a whole number: 3 pieces for 100 give
    // 33 each, so 2 left cost 66. An amount of zero gives a price of 0 instead of a division by
    // zero.
    const std::int64_t unitPrice = goods.itemAmount > 0 ? goods.totalPrice / goods.itemAmount : 0;
    show(goods.name, iconOf(goods.itemId), goods.remainingItemAmount, goods.remainingItemAmount * unitPrice);
}

void MutualMarketOnLineItem::setNightData(const NightMarketGoods& goods) {
    show(goods.name, goods.frameName, goods.amount, goods.total);
}

void MutualMarketOnLineItem::show(std::string_view name, std::string_view picture, int amount, std::int64_t price) {
    setOccupied(true);
    showIcon(widget("frame"), picture, 0.5f);
    setText("txt_name", name);
    showAmount(widget<ui::Text>("txt_num"), amount);
    setText("txt_price", std::to_string(price));
}

void MutualMarketOnLineItem::setOccupied(bool occupied) {
    setPicture("frame", occupied ? "shop/goodsFrame.png" : "shop/emptyFrame.png");
    for (const char* name : {"txt_num", "txt_price", "txt_name", "Image_1"}) {
        setShown(name, occupied);
    }
}

}  // namespace kyv
