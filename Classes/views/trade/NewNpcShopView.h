#pragma once

#include <vector>

#include "foundation/ui/BaseView.h"
#include "systems/shops/ShopSystem.h"
#include "views/common/KeptItem.h"

namespace kyv {

class ShopItem;

/// An NPC's shop: its shelf of goods on the left, and what the player may sell to it on the right. Choosing either
/// opens the amount dialog. Main thread.
class NewNpcShopView : public BaseView {
public:
    static constexpr int kShelfColumns = 4;
    static constexpr int kSellColumns = 5;
    /// "backpackT" counts against this whatever the backpack's usable slots.
    static constexpr int kShownSlots = 120;

    static Ref<NewNpcShopView> create();

    void initData(int npcId);
    void initShopData();
    void updateData();
    void initBackpackData();
    /// The buy button.
    void recipeLayoutCallBack();

    const std::vector<ShopEntry>& entries() const { return entries_; }
    /// Null before the shelf is built and on an empty shelf.
    const ShopEntry* selectedEntry() const;
    const std::vector<KeptItem>& sellList() const { return sellList_; }

protected:
    void initUI() override;
    void bindEvents() override;

private:
    void selectCell(int index);
    void offerToSell(const KeptItem& kept);

    int npcId_ = 0;
    std::vector<ShopEntry> entries_;
    std::vector<KeptItem> sellList_;
    std::vector<Ref<ShopItem>> cells_;
    int selected_ = -1;
};

}  // namespace kyv
