/*
 * Fills a card scene from one night-market lot and keeps that lot for `goods()`.
 */
#include "views/trade/NightMarketItem.h"

namespace kyv {

Ref<NightMarketItem> NightMarketItem::create() {
    return createNode<NightMarketItem>("game/nightMarket/NightMarketItem.csb");
}

void NightMarketItem::setData(NightMarketGoods goods, int first, int second) {
    // From here on the lot is read from `goods_`, because `goods` has been moved from.
    goods_ = std::move(goods);
    first_ = first;
    second_ = second;
    setText("txt_name", goods_.name);
    setText("txt_num", fmt::format("数量: {}", goods_.amount));
    setText("txt_price", fmt::format("售价: {}", goods_.total));
    ui::Image& head = widget<ui::Image>("Image_head");
    head.setPicture(goods_.frameName);
    head.setScale(0.6f);
}

}  // namespace kyv
