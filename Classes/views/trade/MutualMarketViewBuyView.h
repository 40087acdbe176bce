#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

/// The own stall's money box: what it holds against its cap, and the collect into the purse. Main thread.
class MutualMarketViewBuyView : public BaseView {
public:
    static Ref<MutualMarketViewBuyView> create();

    /// By the stall building's map-object id.
    void setMapData(int buildingId);

protected:
    void initUI() override;
    void bindEvents() override;

private:
    void collect();

    int buildingId_ = -1;
    int amount_ = -1;
};

}  // namespace kyv
