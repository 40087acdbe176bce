#pragma once

#include "foundation/ui/BaseView.h"
#include "systems/shops/ShopSystem.h"
#include "views/common/KeptItem.h"

namespace kyv {

/// The dialog through which one line of goods crosses a market counter: listed on the player's own stall, taken back
/// from it, bought from a visited stall, or bought from the night market. The filling call that follows `showView`
/// sets the mode; the confirm hands the request to `ShopSystem`, which makes the checks, and closes. Main thread.
class MutualMarketPutawayView : public BaseView {
public:
    enum class Mode { List = 1, TakeBack = 2, BuyFromStall = 3, BuyNight = 4 };

    static Ref<MutualMarketPutawayView> create();

    /// Lists the backpack stack in that place (0-based) of the own stall.
    void setData(const Item* item, int stallSlot);
    /// Takes the own listing back.
    void setData(const MutualMarketGoods& listing);
    /// Buys from a copy of a visited stall's listing on the stall building of that item id. The purchase and the
    /// money box that follows it go to the stall that `ShopSystem` recorded when it was placed.
    void setBuyData(MutualMarketGoods goods, int stallItemId);
    void setNightGood(NightMarketGoods goods);
    /// Shows the price of the chosen amount.
    void updatePrice();

    Mode mode() const { return mode_; }
    int amount() const { return amount_; }
    /// What the confirm would ask or pay, in whole copper.
    int price() const { return static_cast<int>(price_); }

protected:
    void initUI() override;
    void bindEvents() override;

private:
    void showGoods(std::string_view name, std::string_view description, std::string_view picture);
    void showStart(int amount, int shownPrice, std::string_view confirmPicture);
    void showBand(const PriceBand& band);
    int limit() const;
    void changeAmount(int step);
    void moveSlider(float percent);
    void confirm();

    Mode mode_ = Mode::List;
    bool filled_ = false;
    /// Looked up again at the confirm: a reload or a reply may have replaced the stack or the listing meanwhile.
    KeptItem listed_;
    int listedItemId_ = 0;
    int stallSlot_ = 0;
    int listingId_ = 0;
    MutualMarketGoods stallGoods_;
    NightMarketGoods nightGoods_;
    int amount_ = 1;
    float price_ = 0;
    float basePrice_ = 0;
    float unitPrice_ = 0;
    int minimum_ = 0;
    int maximum_ = 0;
};

}  // namespace kyv
