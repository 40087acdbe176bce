#pragma once

#include <vector>

#include "foundation/ui/BaseView.h"
#include "systems/shops/ShopSystem.h"

namespace kyv {

/// The earlier list of the player market: its goods two to a row, and a strip of the backpack. A tap on goods opens
/// a small pop-up that buys them or puts goods of that kind on the shelf. Nothing opens it; it closes by leaving its
/// parent. Main thread.
class MarketView : public BaseView {
public:
    enum Mode { Buy = 1, Shelve = 2 };
    static constexpr int kStripColumns = 12;
    static constexpr float kStripCell = 92;
    static constexpr float kGoodsCell = 300;

    static Ref<MarketView> create();

    void setMapData(int first, int second, int mode);
    void initBagScroll();
    void updateBagScorllData(const std::vector<Item*>& items);
    void updateScorllData();
    Ref<ui::Layout> createBagItem(float width, float height);

    int mode() const { return mode_; }

protected:
    void initUI() override;
    void bindEvents() override;

private:
    Size goodsInitialSize_;
    std::vector<ui::Layout*> stripCells_;
    int first_ = -1;
    int second_ = -1;
    int mode_ = Buy;
};

/// A goods cell of `MarketView`: a tap puts a pop-up for the goods over it. Main thread.
class MarketItem : public BaseView {
public:
    static Ref<MarketItem> create();

    void setData(const MutualMarketGoods& goods, int first, int second, int mode);

protected:
    void bindEvents() override;

private:
    MutualMarketGoods goods_;
    int first_ = -1;
    int second_ = -1;
    int mode_ = MarketView::Buy;
};

/// Buys the goods or puts goods of their kind on the shelf, at the amount typed and a price that a held button moves.
/// Main thread.
class MarketItemPopView : public BaseView {
public:
    /// A button held this long moves the price by one in every frame that follows.
    static constexpr float kHoldSeconds = 3;

    static Ref<MarketItemPopView> create();

    void setData(const MutualMarketGoods& goods, int first, int second, int mode);
    void update(float dt) override;
    /// What the amount field says, read as a number: at least 1.
    void takeAmount(const std::string& typed);

    int amount() const { return amount_; }
    int shelfPrice() const { return shelfPrice_; }

protected:
    void initUI() override;
    void bindEvents() override;

private:
    void act();

    MutualMarketGoods goods_;
    int first_ = -1;
    int second_ = -1;
    int mode_ = MarketView::Buy;
    int amount_ = 1;
    bool plusHeld_ = false;
    bool minusHeld_ = false;
    float heldFor_ = 0;
    int shelfPrice_ = 0;
};

}  // namespace kyv
