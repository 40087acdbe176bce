#pragma once

#include "foundation/ui/BaseView.h"
#include "systems/shops/ShopSystem.h"

namespace kyv {

/// A pop-up (view 25) that buys part of a night-market lot. Nothing in the game opens it: the night market buys
/// through the market dialog. Main thread.
class NightMarketItemPopView : public BaseView {
public:
    static Ref<NightMarketItemPopView> create();

    void setData(NightMarketGoods goods);

    int amount() const { return amount_; }

protected:
    void initUI() override;
    void bindEvents() override;

private:
    void changeAmount(int step);
    void buy();

    NightMarketGoods goods_;
    int amount_ = 1;
};

}  // namespace kyv
