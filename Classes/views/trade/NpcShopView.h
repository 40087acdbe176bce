#pragma once

#include <vector>

#include "foundation/ui/BaseView.h"
#include "systems/shops/ShopSystem.h"
#include "views/common/KeptItem.h"

namespace kyv {

/// The earlier form of an NPC's shop: goods and backpack in two grids, one trade at a time in the detail area, and
/// an information panel while a cell is held. Nothing opens it; it closes by leaving its parent. Main thread.
class NpcShopView : public BaseView {
public:
    static constexpr float kHoverSeconds = 0.5f;

    ~NpcShopView() override;
    static Ref<NpcShopView> create();

    /// Fills the shop for that NPC.
    void initUI(int npcId);
    void initData();
    void update(float dt) override;

    void leftCallBack();
    void leftMoreCallBack();
    void rightCallBack();
    void rightMoreCallBack();
    void buyBtnCallBack();

    bool buying() const { return buying_; }
    int amount() const { return amount_; }
    /// 0 for none, -(i + 1) for goods i, i + 1 for stack i.
    int selection() const { return current_; }

protected:
    using BaseView::initUI;
    void bindEvents() override;

private:
    void addShopLayout();
    void addBackPackLayout();
    void touchCell(ui::Widget& cell, const Touch& touch, const Item* item);
    void chooseCell(int number);
    /// The cell of a selection number, or null.
    ui::Layout* cellOf(int number) const;
    void openShopViewCallBack();
    void hidePanel();
    void updateTextString();
    bool canBuy();
    bool canSell();
    void updateSellData(const KeptItem& sold);
    /// Most that the plus buttons reach.
    int cap() const;
    void showTip(const std::string& message);

    int npcId_ = 0;
    std::vector<ShopEntry> entries_;
    std::vector<KeptItem> stacks_;
    std::vector<ui::Layout*> shopCells_;
    std::vector<ui::Layout*> stackCells_;
    bool buying_ = true;
    int current_ = 0;
    int previous_ = 0;
    bool deselected_ = false;
    int amount_ = 1;
    int unitPrice_ = 0;
    int limit_ = Item::kUnlimited;
    int remaining_ = 0;
    int held_ = 0;
    int requiredLevel_ = 0;
    int copper_ = 0;
    float countdown_ = kHoverSeconds;
    Vec2 heldAt_;
    ui::Layout* panel_ = nullptr;
    const Item* panelItem_ = nullptr;
};

}  // namespace kyv
