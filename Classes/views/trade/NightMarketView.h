#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/ui/BaseView.h"
#include "systems/shops/ShopSystem.h"

namespace kyv {

class Building;
struct CraftRecipe;

/// The night market's stall (view 24): its lots on a grid, the backpack beside them, the stall's level, the copper,
/// the lots over the stall's room and the time to the next 08:00, when the lots renew. "buyBtn" hands the chosen lot
/// to the market dialog. The opener shows it and calls `setMapData`. Main thread.
class NightMarketView : public BaseView {
public:
    ~NightMarketView() override;

    static Ref<NightMarketView> create();

    void setMapData(int itemId, int mapId, Building* building);
    void updateBagScroll();
    void updateScorllData();
    void initData();
    void update(float dt) override;

    /// "刷新时间%d:%d:%d": the local time from `now` (ms) to the next 08:00.
    static std::string countdownText(std::int64_t now);

    const NightMarketGoods& selected() const { return selected_; }

protected:
    void initUI() override;
    void bindEvents() override;

private:
    void buy();
    void upgrade();
    void select(int index);

    std::vector<NightMarketGoods> shown_;
    NightMarketGoods selected_;
    int itemId_ = -1;
    int mapId_ = -1;
    int capacity_ = 1;
    Weak<Building> building_;
    const CraftRecipe* upgradeRecipe_ = nullptr;
    bool empty_ = false;
};

}  // namespace kyv
