#pragma once

#include "views/bag/ItemDetailsView.h"
#include "views/common/CellGrid.h"

namespace kyv {

/// An item's details, with the one thing that can be done with it: use it, wear it, destroy it, or choose the tool
/// that it baits. Main thread.
class BagItemPop : public ItemDetailsView {
public:
    BagItemPop();
    static Ref<BagItemPop> create();

    /// For tutorials: scrolls to the first rod or cage of that type, or else to the first tool, and returns its cell.
    /// Null when the list is empty.
    ui::Widget* scrolltoQuickBagByItemType(ItemType type);
    /// Each runs once: when the button is pressed, and when a tool is chosen.
    std::function<void()> useGuideCallBack;
    std::function<void()> attachGuideCallBack;

protected:
    void initUI() override;
    void bindEvents() override;
    void show(const Item& item) override;

private:
    void showEffect(const Item& item);
    void listTools(const Item& bait);
    void showToolList(bool shown);
    void act();
    void equip(Item& accessory);
    void attachTo(KeptItem tool);

    CellGrid toolList_;
    std::vector<KeptItem> tools_;
    KeptItem pressedTool_;
};

}  // namespace kyv
