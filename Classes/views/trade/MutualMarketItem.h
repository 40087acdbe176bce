#pragma once

#include "foundation/ui/BaseView.h"
#include "systems/shops/ShopSystem.h"

namespace kyv {

/// A listing of the player market, with what is left of it and that part's price. It takes no touches. Main thread.
class MutualMarketItem : public BaseView {
public:
    static Ref<MutualMarketItem> create();

    /// The two numbers are kept for whoever lays the cells out, and not read here.
    void setData(const MutualMarketGoods& goods, int first, int second);

private:
    MutualMarketGoods goods_;
    int first_ = -1;
    int second_ = -1;
};

/// The player market's older buy pop-up: an amount of one listing, and its price. Main thread.
class MutualMarketItemPopView : public BaseView {
public:
    static Ref<MutualMarketItemPopView> create();

    void setData(const MutualMarketGoods& goods);
    int amount() const { return amount_; }

protected:
    void initUI() override;
    void bindEvents() override;

private:
    void change(int step);

    MutualMarketGoods goods_;
    int amount_ = 1;
    float totalPrice_ = 0;
    float unitPrice_ = 0;
};

}  // namespace kyv
