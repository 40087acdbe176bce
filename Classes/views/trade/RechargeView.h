#pragma once

#include <vector>

#include "foundation/ui/BaseView.h"
#include "views/trade/RechargeModel.h"

namespace kyv {

/// The cell of one store product.
class RechargeItem : public BaseView {
public:
    static Ref<RechargeItem> create();

    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    void setData(const IRechargeProduct& product, int tabIndex, int index);

private:
    bool selected_ = false;
};

/// The store: the player's willow branches and jade, the tabs, and a grid of the selected tab's products, each of
/// which a tap buys after a question. Main thread.
class RechargeView : public BaseView {
public:
    static Ref<RechargeView> create();

    void selectTab(int tab);
    void updateScorllData();
    void update(float dt) override;

    int selectedTab() const { return selectedTab_; }
    int selectedCell() const { return selectedCell_; }
    /// Copies of the model's products, by product id.
    const std::vector<IRechargeProduct>& shownProducts() const { return shown_; }

protected:
    void initUI() override;
    void bindEvents() override;

private:
    void showCounters();
    void placeCell(int index, int columns, float width, float height);
    void tapCell(int index);
    void confirmPurchase(const IRechargeProduct& product);

    Size sceneSize_;
    int selectedTab_ = 1;
    int selectedCell_ = -1;
    std::vector<IRechargeProduct> shown_;
    std::vector<Weak<RechargeItem>> cells_;
};

}  // namespace kyv
