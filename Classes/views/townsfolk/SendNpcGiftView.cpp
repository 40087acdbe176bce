/*
 * Lists the backpack's presentable stacks as a grid of cells, keeps one of them chosen, and gives
 * it to the NPC whose id `initData` sets. `updateData` builds the grid and chooses the first
 * stack; a tap on a cell's touch area moves the choice through `select`. The send button goes
 * through the NPC's giftable list and `refusal` before the NPC takes the item. Sending changes
 * nothing on screen by itself: the `SEND_NPC_GIFT` event brings the slot back, and
 * `updateItemAmount` then corrects one amount or builds the grid again.
 */
#include "views/townsfolk/SendNpcGiftView.h"

#include "actors/npc/Npc.h"
#include "core/MainGame.h"
#include "engine/core/Clock.h"
#include "engine/ui/ScrollView.h"
#include "foundation/RunOnce.h"
#include "foundation/Tables.h"
#include "foundation/Utilities.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/items/Backpack.h"
#include "systems/items/ItemProvider.h"
#include "views/common/ItemPictures.h"

namespace kyv {
namespace {

constexpr int kRowsInScene = 2;
constexpr float kCellHeight = 150;
constexpr float kRowGap = 35;
constexpr float kIconScale = 0.6f;
constexpr int kMale = 1;
constexpr int kFemale = 0;

}  // namespace

Ref<SendNpcGiftView> SendNpcGiftView::create() {
    // The cells' selection frame lies on the common sheet.
    return createView<SendNpcGiftView>("game/main/npcGiftView.csb", {"plist/mainUI.plist", "plist/common.plist"});
}

void SendNpcGiftView::initUI() {
    adaptiveMaskLayer("hideBg");
    giftScroll_ = &widget<ui::ScrollView>("scroll");
}

void SendNpcGiftView::bindEvents() {
    onRelease("hideBg", [] { UIViewMgr::getInstance()->hideView(UINAME::SendNpcGift); });
    onTap("btn", [this] { sendGift(); });
    addEvent(GameCustomEvent::SEND_NPC_GIFT, [this](const Event& event) { updateItemAmount(event.valueOr(-1)); });
}

void SendNpcGiftView::initData(int npcId) {
    giftNpcId_ = npcId;
    updateData();
}

const NpcTemplate* SendNpcGiftView::giftTemplate() const { return findValue(Npc::npcTemplateMap, giftNpcId_); }

// Dislikes are looked up first, so an item that stands in both lists counts as disliked. An NPC
// without a template gets plain cells.
SendNpcGiftView::GiftType SendNpcGiftView::checkGiftType(int itemId) const {
    const NpcTemplate* resident = giftTemplate();
    if (!resident) {
        return Plain;
    }
    return contains(resident->dislikeItemList, itemId) ? Disliked
           : contains(resident->likeItemList, itemId)  ? Liked
                                                       : Plain;
}

void SendNpcGiftView::updateData() {
    ui::ScrollView& scroll = *giftScroll_;
    scroll.removeAllChildren();
    // The cells have just been removed, so the choice is dropped with them. With no presentable
    // stack it stays empty, and `sendGift` then does nothing.
    selectedGiftCell_.reset();
    selectedGift_ = KeptItem();
    const std::vector<Item*> items = Backpack::instance->getItemListByPresentable();
    // Rounded up to whole rows: 15 stacks in 7 columns give (15 + 6) / 7 = 3 rows.
    const int rows = (static_cast<int>(items.size()) + kColumns - 1) / kColumns;
    if (rows > kRowsInScene) {
        // Three rows take 3 * 150 + 2 * 35 = 520. The cell height and the gap together must equal
        // the 185 of `kCellStep.height`, by which the cells are placed below.
        const float height = static_cast<float>(rows) * kCellHeight + static_cast<float>(rows - 1) * kRowGap;
        scroll.setInnerSize({scroll.innerSize().width, height});
    }
    const float top = scroll.innerSize().height;
    for (int index = 0; index < std::ssize(items); ++index) {
        // Stack 9 lies in column 2 of row 1: x = 2 * 158 + 69 = 385, y = top - 185.
        const Vec2 at{static_cast<float>(index % kColumns) * kCellStep.width + kFirstCellX,
                      top - static_cast<float>(index / kColumns) * kCellStep.height};
        const Ref<GiftItemNode> cell = GiftItemNode::create();
        if (cell) {
            cell->setData(checkGiftType(items[index]->itemId), *items[index]);
            cell->setPosition(at);
            scroll.addChild(cell);
        }
        if (index == 0) {
            select(cell, items[0]);
        }
        // The touch area is a sibling of the cell at the same point, so it takes taps even where
        // no cell could be made. Its handler holds the cell weakly and looks the stack up again at
        // the tap.
        auto& area = addAt<ui::Layout>(scroll, at, Vec2{0.5f, 1}, kCellArea);
        const KeptItem kept(items[index]);
        onReleaseOf(area, [this, cell = Weak<GiftItemNode>(cell.get()), kept] { select(cell, kept.get()); });
    }
}

// The old cell loses its frame before the new one gets it; the other way round, a second tap on
// the chosen cell would leave it unmarked. A null cell still records the item.
void SendNpcGiftView::select(GiftItemNode* cell, const Item* item) {
    if (GiftItemNode* old = selectedGiftCell_) {
        old->resetBg(false);
    }
    if (cell) {
        cell->resetBg(true);
    }
    selectedGiftCell_ = cell;
    selectedGift_ = KeptItem(item);
}

void SendNpcGiftView::updateItemAmount(int slot) {
    const Item* given = Backpack::instance->at(slot);
    // Only when the slot still holds the chosen stack is the number alone changed, which keeps the
    // cells and the choice in place.
    if (given && KeptItem(given) == selectedGift_) {
        if (GiftItemNode* cell = selectedGiftCell_) {
            cell->resetAmount(given->amount);
        }
        return;
    }
    // The last of the stack went: the grid closes up, and its first cell is chosen.
    updateData();
}

// The first rule that fails gives the hint, so the order decides what the player reads. The NPC is
// dereferenced unchecked: `sendGift` has made sure that it exists.
const char* SendNpcGiftView::refusal(const Item& item) const {
    const Npc& npc = *MainGame::instance->getNpcById(giftNpcId_);
    // The gift count matters only while the last gift is less than a day old; after that an old
    // count no longer blocks.
    if (currentTimeMillis() - npc.lastSendGiftTime < Npc::kDayMillis && npc.giftCount >= Npc::kGiftsPerDay) {
        return "一直送礼显得太谄媚了，明天再来吧。";
    }
    const int favor = npc.favor;
    if (favor != Npc::kFavorStop && !ItemProvider::instance->isPresentable(item.type)) {
        return "不适合当礼物，留给你自己用吧。";
    }
    const NpcTemplate* resident = giftTemplate();
    const bool liked = resident && contains(resident->likeItemList, item.itemId);
    // From the choosy favour on, only liked items pass. Without a template nothing counts as
    // liked, so everything is refused here. The stop favour is exempt and has its own rule below.
    if (favor >= Npc::kChoosyFavor && favor != Npc::kFavorStop && !liked) {
        return "送这个不太匹配你对对方的满满心意吧。";
    }
    // At the stop favour only the one special item is free of this rule; the NPC's gender picks
    // the hint, and any other gender value lets the gift through.
    if (favor == Npc::kFavorStop && item.itemId != Npc::kStopGiftItemId && resident) {
        if (resident->gender == kMale) {
            return "兄弟之间偶尔也需要一点矫情，给他准备个更大的惊喜怎么样。";
        }
        if (resident->gender == kFemale) {
            return "去准备一个让她发自内心感到幸福的礼物吧。";
        }
    }
    return nullptr;
}

void SendNpcGiftView::sendGift() {
    // The hook comes before the lookups, so it is spent even by a press that sends nothing.
    runOnce(giftHook);
    Npc* npc = MainGame::instance->getNpcById(giftNpcId_);
    Item* item = selectedGift_.get();
    if (!npc || !item) {
        return;
    }
    const std::vector<NpcGiftableItem> giftable = npc->getGiftableList();
    if (std::ranges::none_of(giftable,
                             [item](const NpcGiftableItem& each) { return each.item->itemId == item->itemId; })) {
        return;
    }
    if (const char* text = refusal(*item)) {
        return showToast(text);
    }
    npc->sendGift(item);
}

Ref<GiftItemNode> GiftItemNode::create() {
    Ref<GiftItemNode> node = createNode<GiftItemNode>("game/main/npcGiftNode.csb");
    if (node) {
        node->widget<ui::Text>("amountT").setOutline(kBlack, 2);
    }
    return node;
}

// A liked item leaves the heart as the scene has it, so this expects a newly made cell: one that
// was set to plain before would keep its heart hidden.
void GiftItemNode::setData(SendNpcGiftView::GiftType type, const Item& item) {
    resetAmount(item.amount);
    showIcon(widget("frame"), iconOf(item.itemId), kIconScale);
    if (type == SendNpcGiftView::Plain) {
        setShown("heartImg", false);
    } else if (type == SendNpcGiftView::Disliked) {
        setPicture("heartImg", "mainUI/spiltHeart.png");
    }
}

void GiftItemNode::resetBg(bool selected) {
    setPicture("frame", selected ? "mainUI/selectFrame.png" : "mainUI/itemFrame.png");
}

void GiftItemNode::resetAmount(int amount) { setText("amountT", fmt::format("{}", amount)); }

}  // namespace kyv
