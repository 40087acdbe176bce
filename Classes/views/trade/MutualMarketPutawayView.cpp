/*
 * Serves four jobs with one dialog: listing an item, taking a listing back, and buying from a
 * stall or from the night market. The `setData` overloads, `setBuyData` and `setNightGood` each
 * choose the mode and fill the fields that mode needs; one of them must run before the confirm
 * button does anything. After that the amount buttons, the price text, the slider and the confirm
 * button branch on the mode. When listing, the shop's price band for the current amount bounds
 * what the slider may set. Confirming sends the request and closes without waiting for the answer.
 */
#include "views/trade/MutualMarketPutawayView.h"

#include "engine/ui/Controls.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/UIViewMgr.h"
#include "net/WSManager.h"
#include "systems/items/ItemProvider.h"
#include "systems/shops/MarketPrices.h"
#include "systems/visits/VisitSystem.h"
#include "views/common/ItemPictures.h"

namespace kyv {
namespace {

constexpr float kHeadScale = 0.7f;

const Item* catalogued(int itemId) { return ItemProvider::instance->getTemplate(itemId); }

}  // namespace

Ref<MutualMarketPutawayView> MutualMarketPutawayView::create() {
    return createView<MutualMarketPutawayView>("game/mutualMarket/MutualMarketPutawayView.csb",
                                               {"plist/nightMarket.plist"});
}

void MutualMarketPutawayView::initUI() {
    adaptiveMaskLayer("Panel_bg");
    setShown("Text_clickSelect", false);
    setShown("Image_pop", false);
    for (const char* name : {"txt_num", "txt_price", "txt_price_fudu"}) {
        setText(name, "0");
    }
    for (const char* name : {"txt_amount", "txt_price_fudu"}) {
        widget<ui::Text>(name).setOutline(kBlack, 2);
    }
    for (const char* name : {"Panel_sub", "Panel_add"}) {
        Node& panel = widget<Node>(name);
        // Both panels start at zero width and keep the height from the layout.
        panel.setSize({0, panel.size().height});
    }
}

void MutualMarketPutawayView::bindEvents() {
    onTap("Image_buy", [this] { confirm(); });
    onTap("Image_sub", [this] { changeAmount(-1); });
    onTap("Image_add", [this] { changeAmount(1); });
    onRelease("Panel_bg", [this] { close(); });
    widget<ui::Slider>("priceSlider").onChanged = [this](float percent) { moveSlider(percent); };
}

void MutualMarketPutawayView::setData(const Item* item, int stallSlot) {
    // A null item changes nothing. In a fresh view that leaves `filled_` false, so the slider and
    // the confirm button do nothing.
    if (!item) {
        return;
    }
    mode_ = Mode::List;
    // The item is looked up again through this at each use and may be gone by then, so its id is
    // stored apart for the price query and the upload.
    listed_ = KeptItem(item);
    listedItemId_ = item->itemId;
    stallSlot_ = stallSlot;
    showGoods(item->name, item->description, item->frameName);
    // The band is for the whole stack, which is also the starting amount.
    const PriceBand band = ShopSystem::instance->getUploadItemPrice(item->itemId, item->amount);
    showBand(band);
    // Listing starts at the middle of the band.
    showStart(item->amount, band.middle, "shop/vOnBtn.png");
    setShown("Image_pop", true);
}

void MutualMarketPutawayView::setData(const MutualMarketGoods& listing) {
    mode_ = Mode::TakeBack;
    listingId_ = listing.id;
    const Item* item = catalogued(listing.itemId);
    showGoods(listing.name, item ? item->description : "", listing.frameName);
    // The price is that of the whole listing as it stands; no band is asked for.
    price_ = basePrice_ = static_cast<float>(listing.totalPrice);
    showStart(listing.itemAmount, listing.totalPrice, "shop/vRecycleBtn.png");
    for (const char* name : {"Image_pop", "Image_add", "Image_sub"}) {
        // A listing is taken back whole, so the amount buttons and the price panel are hidden.
        setShown(name, false);
    }
}

void MutualMarketPutawayView::setBuyData(MutualMarketGoods goods, int /*stallItemId*/) {
    mode_ = Mode::BuyFromStall;
    stallGoods_ = std::move(goods);
    listingId_ = stallGoods_.id;
    showGoods(stallGoods_.name, catalogued(stallGoods_.itemId) ? catalogued(stallGoods_.itemId)->description : "",
              iconOf(stallGoods_.itemId));
    // The price of one piece, from the full price and the amount first listed, not from what is
    // left.
    const int unit = market::stallUnitPrice(stallGoods_.totalPrice, stallGoods_.itemAmount);
    unitPrice_ = static_cast<float>(unit);
    price_ = static_cast<float>(stallGoods_.totalPrice);
    // The largest int as the ceiling leaves this first price uncapped; later steps cap it at the
    // listing's full price, kept in `price_`.
    showStart(stallGoods_.remainingItemAmount,
              market::stallPartPrice(unit, stallGoods_.remainingItemAmount, std::numeric_limits<int>::max()),
              "shop/vBuyBtn.png");
}

void MutualMarketPutawayView::setNightGood(NightMarketGoods goods) {
    mode_ = Mode::BuyNight;
    nightGoods_ = std::move(goods);
    showGoods(nightGoods_.name, catalogued(nightGoods_.itemId) ? catalogued(nightGoods_.itemId)->description : "",
              iconOf(nightGoods_.itemId));
    unitPrice_ = static_cast<float>(nightGoods_.originalPrice);
    // Kept as the ceiling for the part prices worked out when the amount changes.
    price_ = static_cast<float>(nightGoods_.total);
    showStart(nightGoods_.amount, nightGoods_.total, "shop/vBuyBtn.png");
}

void MutualMarketPutawayView::showGoods(std::string_view name, std::string_view description, std::string_view picture) {
    // Opens the slider and the confirm button, which ignore input until goods are shown.
    filled_ = true;
    setText("txt_name", name);
    setText("txt_dis", description);
    ui::Image& head = widget<ui::Image>("Image_head");
    head.setPicture(picture);
    head.setScale(kHeadScale);
}

void MutualMarketPutawayView::showStart(int amount, int shownPrice, std::string_view confirmPicture) {
    amount_ = amount;
    setText("txt_num", std::to_string(amount));
    setText("txt_amount", std::to_string(amount));
    setText("txt_price", std::to_string(shownPrice));
    setPicture("Image_buy", confirmPicture);
}

void MutualMarketPutawayView::showBand(const PriceBand& band) {
    log::info("middle, min, max = {}, {}, {} = ", band.middle, band.minimum, band.maximum);
    // The slider reckons from `basePrice_`, while `price_` is what gets uploaded. Keeping them
    // apart stops one slider move from building on the last.
    price_ = basePrice_ = static_cast<float>(band.middle);
    minimum_ = band.minimum;
    maximum_ = band.maximum;
}

int MutualMarketPutawayView::limit() const {
    switch (mode_) {
        case Mode::List: {
            // Read afresh, so the limit follows the stack as it is now; an item that is gone
            // allows no step up.
            const Item* item = listed_.get();
            return item ? item->amount : 0;
        }
        // The limit equals the current amount, so a step up is always refused.
        case Mode::TakeBack: return amount_;
        case Mode::BuyFromStall: return stallGoods_.remainingItemAmount;
        case Mode::BuyNight: return nightGoods_.amount;
    }
    return 0;
}

void MutualMarketPutawayView::changeAmount(int step) {
    const int wanted = amount_ + step;
    // The limit holds for steps up only. If the amount is 5 and the stack has since dropped to 3,
    // the player can still step down through 4 to 3.
    if (wanted < 1 || (step > 0 && wanted > limit())) {
        return;
    }
    amount_ = wanted;
    setText("txt_num", std::to_string(amount_));
    updatePrice();
}

void MutualMarketPutawayView::updatePrice() {
    switch (mode_) {
        case Mode::List: {
            // The band depends on the amount, so each step asks for a new one. That sets the price
            // back to the new middle and drops what the slider had chosen.
            const PriceBand band = ShopSystem::instance->getUploadItemPrice(listedItemId_, amount_);
            showBand(band);
            return setText("txt_price", std::to_string(band.middle));
        }
        case Mode::TakeBack: return;
        case Mode::BuyFromStall:
            // Capped at the listing's full price.
            return setText("txt_price", std::to_string(market::stallPartPrice(static_cast<int>(unitPrice_), amount_,
                                                                              static_cast<int>(price_))));
        case Mode::BuyNight:
            // Works from the original price and the discount, capped at the offer's total.
            return setText("txt_price",
                           std::to_string(market::nightPartPrice(nightGoods_.originalPrice, amount_,
                                                                 nightGoods_.discount, static_cast<int>(price_))));
    }
}

void MutualMarketPutawayView::moveSlider(float percent) {
    // The slider sets a price only for goods being listed; other modes keep theirs.
    if (mode_ != Mode::List || !filled_) {
        return;
    }
    const int percentage = market::sliderPercentage(percent);
    log::info("percentNumber = {} ", percentage);
    // Taken from the band's middle for the current amount, not from the last slider price.
    const int candidate = market::sliderPrice(basePrice_, percentage);
    // A price outside the band shows a toast and returns before anything is stored, so the last
    // accepted price and its labels stay. The bounds themselves are accepted.
    if (candidate > maximum_) {
        return showToast("放更多物品可以提升价格。");
    }
    if (candidate < minimum_) {
        return showToast("价格不能再低了！");
    }
    // This is the price the upload sends.
    price_ = static_cast<float>(candidate);
    setText("txt_price", std::to_string(candidate));
    setText("txt_price_fudu", fmt::format("{}%", percentage));
}

void MutualMarketPutawayView::confirm() {
    if (!filled_) {
        return;
    }
    ShopSystem& shop = *ShopSystem::instance;
    switch (mode_) {
        case Mode::TakeBack:
            // The listing may have gone while the dialog was open; then no request is sent and the
            // dialog just closes.
            if (shop.getMutualMarketEntryById(listingId_)) {
                shop.delistMutualMarketGoods(listingId_);
            }
            break;
        case Mode::List:
            log::info("_index ==={}", stallSlot_);
            // The stack may have shrunk or gone since the dialog opened. Nothing is uploaded
            // unless it still covers the amount, but the dialog closes either way.
            if (const Item* item = listed_.get(); item && item->amount >= amount_) {
                shop.uploadMutualMarketGoods(listedItemId_, amount_, static_cast<int>(price_), stallSlot_);
            }
            break;
        case Mode::BuyNight:
            log::info("_index ==={}", nightGoods_.id);
            shop.buyNightMarketGoods(nightGoods_.id, amount_);
            break;
        case Mode::BuyFromStall:
            log::info("_index ==={}", listingId_);
            shop.buyMutualMarketGoods(listingId_, amount_);
            // Follows the purchase with a request for the money box of that stall's building,
            // under the id of the player being visited.
            WSManager::instance->getMutualMarketMoneyBox(shop.mutualMarketStall.buildingId,
                                                         static_cast<int>(VisitSystem::instance->getVisitedUserId()));
            break;
    }
    // Reached in each mode, whether or not a request went out.
    close();
}

}  // namespace kyv
