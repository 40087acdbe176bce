/*
 * Lets the player choose how much of a night-market lot to buy. `setData` stores the lot and
 * starts at its full amount, the two buttons step within the lot and reprice it, and the purchase
 * goes to `ShopSystem`.
 */
#include "views/trade/NightMarketItemPopView.h"

#include "systems/items/ItemProvider.h"
#include "systems/shops/MarketPrices.h"

namespace kyv {

Ref<NightMarketItemPopView> NightMarketItemPopView::create() {
    return createView<NightMarketItemPopView>("game/nightMarket/NightMarketItemPopView.csb",
                                              {"plist/nightMarket.plist"});
}

void NightMarketItemPopView::initUI() {
    adaptiveMaskLayer("layout_bg");
    setText("txt_num", "0");
    setText("txt_price", "0");
}

void NightMarketItemPopView::bindEvents() {
    onTap("Image_buy", [this] { buy(); });
    onTap("Image_sub", [this] { changeAmount(-1); });
    onTap("Image_add", [this] { changeAmount(1); });
    onRelease("layout_bg", [this] { close(); });
}

void NightMarketItemPopView::setData(NightMarketGoods goods) {
    goods_ = std::move(goods);
    const Item* item = ItemProvider::instance->getTemplate(goods_.itemId);
    setText("txt_name", goods_.name);
    setText("txt_dis", item ? item->description : "");
    ui::Image& head = widget<ui::Image>("Image_head");
    head.setPicture(goods_.frameName);
    head.setScale(0.5f);
    // The whole lot is preselected, so its price is simply `total`; a part price is worked out
    // only after a step.
    amount_ = goods_.amount;
    setText("txt_price", std::to_string(goods_.total));
    setText("txt_num", std::to_string(amount_));
}

void NightMarketItemPopView::changeAmount(int step) {
    // The amount stays within 1 and the lot's size: in a lot of 5, adding at 5 would want 6 and
    // changes nothing.
    const int wanted = amount_ + step;
    if (wanted < 1 || wanted > goods_.amount) {
        return;
    }
    amount_ = wanted;
    setText("txt_num", std::to_string(amount_));
    setText("txt_price",
            std::to_string(market::nightPartPrice(goods_.originalPrice, amount_, goods_.discount, goods_.total)));
}

void NightMarketItemPopView::buy() {
    // Only the lot's id and the amount are passed on, not the price shown.
    ShopSystem::instance->buyNightMarketGoods(goods_.id, amount_);
    close();
}

}  // namespace kyv
