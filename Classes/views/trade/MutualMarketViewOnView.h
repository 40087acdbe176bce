#pragma once

#include <map>
#include <vector>

#include "foundation/ui/BaseView.h"
#include "systems/shops/ShopSystem.h"
#include "views/common/CellGrid.h"
#include "views/common/KeptItem.h"

namespace kyv {

class Building;

/// A player-market stall: on the player's own, its places with their listings beside the backpack's listable stacks;
/// on a visited one, the goods it offers. Its cells open the market dialog, and its money box the collect pop-up.
/// Main thread.
class MutualMarketViewOnView : public BaseView {
public:
    MutualMarketViewOnView();
    ~MutualMarketViewOnView() override;
    static Ref<MutualMarketViewOnView> create();

    void setMapData(int itemId, int mapId, bool own, Building* building);

    void updateScorllData();
    void updateBagScorllData();
    void updateBuyScrollData();
    void updateMoneyBox();
    /// The backpack's stacks that may go on a stall, in slot order.
    static std::vector<Item*> getBagItems();

    /// The stack that the next listing takes, if it is still there.
    Item* selectedItem() const { return selected_.get(); }

protected:
    void initUI() override;
    void bindEvents() override;

private:
    void fill();
    void upGrade();
    void openMoneyBox();
    void touchSlot(int slot);
    void selectStack(int index);
    void buy(int index);
    int moneyBoxCap() const;
    /// The own stall's places, or the visited stall's goods.
    void layStall(int count);

    CellGrid stall_;
    CellGrid bag_;
    Ref<Node> selection_;
    std::vector<KeptItem> stacks_;
    KeptItem selected_;
    std::map<int, MutualMarketGoods> ownListings_;
    std::vector<MutualMarketGoods> visitedGoods_;
    Weak<Building> building_;
    int itemId_ = -1;
    int mapId_ = -1;
    bool own_ = true;
    bool filled_ = false;
};

}  // namespace kyv
