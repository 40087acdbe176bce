#pragma once

#include <functional>
#include <vector>

#include "engine/ui/ScrollView.h"
#include "foundation/ui/BaseView.h"
#include "views/common/KeptItem.h"

namespace kyv {

class GiftItemNode;
class Item;
struct NpcTemplate;

/// Picks a gift for an NPC from the backpack: every presentable stack, with a heart for what the NPC likes and a
/// split one for what it does not. The send button checks the NPC's day and favour, and hands the gift on. It keeps
/// the NPC's id and the chosen stack's slot. Main thread.
class SendNpcGiftView : public BaseView {
public:
    enum GiftType { Liked = 0, Plain = 1, Disliked = 2 };

    static constexpr int kColumns = 7;
    static constexpr Size kCellStep{158, 185};
    static constexpr Size kCellArea{138, 150};
    static constexpr float kFirstCellX = 69;

    static Ref<SendNpcGiftView> create();

    void initData(int npcId);
    void updateData();
    GiftType checkGiftType(int itemId) const;
    /// As after a gift from that slot.
    void updateItemAmount(int slot);
    void sendGift();

    /// Run once, and dropped, by the send button before its checks.
    std::function<void()> giftHook;
    /// The stack of the highlighted cell, or null.
    Item* selectedGift() const { return selectedGift_.get(); }
    const GiftItemNode* selectedGiftCell() const { return selectedGiftCell_; }

protected:
    void initUI() override;
    void bindEvents() override;

private:
    void select(GiftItemNode* cell, const Item* item);
    /// Null when the gift may go; otherwise the hint that the player is shown.
    const char* refusal(const Item& item) const;

    Ref<ui::ScrollView> giftScroll_;
    int giftNpcId_ = -1;
    /// Looked up at each use: the residents' table read again replaces its templates.
    const NpcTemplate* giftTemplate() const;
    Weak<GiftItemNode> selectedGiftCell_;
    KeptItem selectedGift_;
};

/// One cell of the gift picker: the item, its amount and the NPC's heart for it. It hangs from its position, its
/// middle there. Main thread.
class GiftItemNode : public BaseView {
public:
    static Ref<GiftItemNode> create();

    void setData(SendNpcGiftView::GiftType type, const Item& item);
    void resetBg(bool selected);
    void resetAmount(int amount);
};

}  // namespace kyv
