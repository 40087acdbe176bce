#pragma once

#include "foundation/ui/BaseView.h"
#include "systems/shops/ShopSystem.h"

namespace kyv {

/// A night-market lot as a card: its picture, name, amount and price. Nothing in the game makes one: the night
/// market's grid uses the shared market cell. Main thread.
class NightMarketItem : public BaseView {
public:
    static Ref<NightMarketItem> create();

    /// The two numbers are kept and read by nothing.
    void setData(NightMarketGoods goods, int first, int second);

    const NightMarketGoods& goods() const { return goods_; }

private:
    NightMarketGoods goods_;
    int first_ = -1;
    int second_ = -1;
};

}  // namespace kyv
