/*
 * Shows a market listing as a cell and as a buy pop-up with an adjustable amount. Both work out a
 * piece's price from the listing's full price and its full amount, then multiply it by the pieces
 * in question, because part of a listing may already be sold. The pop-up must be given its listing
 * before its buttons mean anything: they move the amount within what is left, and the purchase
 * sends that amount with the listing's id.
 */
#include "views/trade/MutualMarketItem.h"

#include "engine/ui/Controls.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/items/ItemProvider.h"
#include "systems/shops/MarketPrices.h"
#include "views/common/ItemPictures.h"

namespace kyv {
namespace {

constexpr float kHeadScale = 0.5f;
constexpr int kShortName = 4;
constexpr Size kLongNameBox{140, 80};
constexpr float kLongNameFont = 27;
constexpr float kAmountFont = 26;

/// Shows the listing's icon at half size, in a widget as large as the picture.
void showHead(ui::Image& head, int itemId) {
    // The icon comes from the item id, not from the listing's own picture name.
    head.setPicture(iconOf(itemId));
    head.setScale(kHeadScale);
}

/// Part of a listing at a price of one piece, multiplied in single precision as the older screens did.
int partPrice(float unitPrice, int amount) { return static_cast<int>(unitPrice * static_cast<float>(amount)); }

}  // namespace

Ref<MutualMarketItem> MutualMarketItem::create() {
    return createNode<MutualMarketItem>("game/mutualMarket/MutualMarketItem.csb");
}

void MutualMarketItem::setData(const MutualMarketGoods& goods, int first, int second) {
    goods_ = goods;
    first_ = first;
    second_ = second;
    setText("txt_name", goods.name);
    setText("txt_num", fmt::format("数量: {}", goods.remainingItemAmount));
    // Divides by the amount first listed, not by what is left. With a unit price of 7 and 3 pieces
    // left, the cell shows 21.
    const float unit = static_cast<float>(market::stallUnitPrice(goods.totalPrice, goods.itemAmount));
    setText("txt_price", fmt::format("售价: {}", partPrice(unit, goods.remainingItemAmount)));
    showHead(widget<ui::Image>("Image_head"), goods.itemId);
}

Ref<MutualMarketItemPopView> MutualMarketItemPopView::create() {
    return createView<MutualMarketItemPopView>("game/mutualMarket/MutualMarketItemPopView.csb",
                                               {"plist/nightMarket.plist"});
}

void MutualMarketItemPopView::initUI() {
    adaptiveMaskLayer("layout_bg");
    for (const char* name : {"txt_num", "txt_price"}) {
        setText(name, "0");
        widget<ui::Text>(name).setFontSize(kAmountFont);
    }
}

void MutualMarketItemPopView::bindEvents() {
    onRelease("layout_bg", [this] { close(); });
    onTap("Image_sub", [this] { change(-1); });
    onTap("Image_add", [this] { change(1); });
    // Closes whatever the purchase says: its refusals reach the player, where they do, through the backpack's toast.
    onTap("Image_buy", [this] {
        ShopSystem::instance->buyMutualMarketGoods(goods_.id, amount_);
        close();
    });
}

void MutualMarketItemPopView::setData(const MutualMarketGoods& goods) {
    goods_ = goods;
    auto& name = widget<ui::Text>("txt_name");
    name.setString(goods.name);
    // A name that fails the length check for 4 gets a fixed box and a smaller font, so that it can
    // wrap.
    if (!checkStringLenth(goods.name, kShortName)) {
        name.setBox(kLongNameBox);
        name.setFontSize(kLongNameFont);
    }
    const Item* item = ItemProvider::instance->getTemplate(goods.itemId);
    // An item without a template shows an empty description.
    setText("txt_dis", item ? item->description : "");
    showHead(widget<ui::Image>("Image_head"), goods.itemId);
    // Starts at all that is left, so a purchase without touching the buttons takes the rest of the
    // listing.
    amount_ = goods.remainingItemAmount;
    totalPrice_ = static_cast<float>(goods.totalPrice);
    unitPrice_ = static_cast<float>(market::stallUnitPrice(goods.totalPrice, goods.itemAmount));
    setText("txt_num", std::to_string(amount_));
    setText("txt_price", std::to_string(partPrice(unitPrice_, amount_)));
}

void MutualMarketItemPopView::change(int step) {
    // Keeps the amount between 1 and what is left: at 1 a step down does nothing, and with 5 left
    // a step up from 5 does nothing.
    if ((step < 0 && amount_ < 2) || (step > 0 && amount_ >= goods_.remainingItemAmount)) {
        return;
    }
    amount_ += step;
    setText("txt_num", std::to_string(amount_));
    // The listing's full price is the ceiling, so a part never shows as dearer than the whole.
    setText("txt_price", std::to_string(std::min(partPrice(unitPrice_, amount_), static_cast<int>(totalPrice_))));
}

}  // namespace kyv
