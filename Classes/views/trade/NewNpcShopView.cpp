/*
 * Shows the goods of one NPC beside the player's stacks and opens the buy or sell dialog for
 * either. `initData` copies the NPC's entries, builds the shelf and then the backpack side;
 * backpack events afterwards rebuild only the latter. A shelf touch merely selects, and the buy
 * button acts on the selection, while touching a stack offers it at once. `cells_` and `entries_`
 * run in parallel, so one index serves both.
 */
#include "views/trade/NewNpcShopView.h"

#include "actors/npc/Npc.h"
#include "core/MainGame.h"
#include "engine/ui/ScrollView.h"
#include "foundation/Tables.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/UIViewMgr.h"
#include "net/WSManager.h"
#include "systems/items/ItemProvider.h"
#include "views/common/HangingList.h"
#include "views/common/cells/ShopItem.h"
#include "views/trade/BuyOrSellView.h"

namespace kyv {
namespace {

constexpr HangingList kShelf{NewNpcShopView::kShelfColumns, 78, {191, 236}, {156, 200}, 12, 36};
constexpr float kCountGap = 15;

}  // namespace

Ref<NewNpcShopView> NewNpcShopView::create() {
    return createView<NewNpcShopView>("game/npcShop/newNpcShop.csb", {"plist/shop.plist", "plist/recycleBin.plist"});
}

void NewNpcShopView::initUI() { adaptiveMaskLayer("panel_box"); }

void NewNpcShopView::bindEvents() {
    onRelease("panel_box", [] { UIViewMgr::getInstance()->hideView(UINAME::NewNpcShop); });
    onRelease("sortBag", [] { WSManager::instance->getSortBackpack(); });
    addClickTouchEventListener(&widget("buyBtn"), [this](ui::Widget&, TouchPhase phase) {
        if (phase == TouchPhase::Ended) {
            recipeLayoutCallBack();
        }
    });
    addEvent(GameCustomEvent::UPDATE_BACKPACK_LAYOUT, [this] { updateData(); });
    // Only the selected cell gets its amount refreshed; the others keep what they showed.
    addEvent(GameCustomEvent::UPDATE_NPC_SHOP_AMOUNT, [this] {
        if (const ShopEntry* entry = selectedEntry()) {
            cells_[selected_]->setAmount(entry->itemId);
        }
    });
}

// The cells are given pointers into `entries_`, so whatever replaces that vector must rebuild the
// shelf as well, as this does. An NPC without entries gets an empty shelf.
void NewNpcShopView::initData(int npcId) {
    npcId_ = npcId;
    const std::vector<ShopEntry>* entries = findValue(ShopSystem::instance->npcShopEntries, npcId);
    entries_ = entries ? *entries : std::vector<ShopEntry>{};
    const ui::Text& name = widget<ui::Text>("text_shopName");
    setText("text_shopName", Npc::getNpcShopNameById(npcId));
    ui::Text& count = widget<ui::Text>("shopT");
    count.setString(fmt::format("{}/{}", ShopSystem::instance->getEntryPurchaseAmountByNpcId(npcId), entries_.size()));
    // The counter follows the name, so the name's text has to be set first: a name at x 100 and 80
    // wide puts the counter at 100 + 80 + 15 = 195.
    count.setPosition({name.position().x + name.size().width + kCountGap, count.position().y});
    initShopData();
    updateData();
}

void NewNpcShopView::initShopData() {
    auto& shelf = widget<ui::ScrollView>("scroll_shop");
    const float top = kShelf.prepare(shelf, static_cast<int>(entries_.size()));
    cells_.clear();
    selected_ = -1;
    for (int index = 0; index < std::ssize(entries_); ++index) {
        const Vec2 at = kShelf.point(index, top);
        Ref<ShopItem> cell = ShopItem::create();
        // A cell that cannot be made ends the shelf here with nothing selected, and the buy button
        // then does nothing until a cell is touched.
        if (!cell) {
            return;
        }
        cell->setData(&entries_[index]);
        cell->setPosition(at);
        shelf.addChild(cell);
        cells_.push_back(cell);
        kShelf.addArea(shelf, index, top, [this, index] { selectCell(index); });
    }
    if (!cells_.empty()) {
        selectCell(0);
    }
}

void NewNpcShopView::selectCell(int index) {
    // On a new shelf `selected_` is -1, so there is no old cell to unmark. The test must come
    // before `selected_` changes.
    if (selectedEntry()) {
        cells_[selected_]->setBg(false);
    }
    selected_ = index;
    cells_[index]->setBg(true);
}

// Bounded by `cells_`, which is shorter than `entries_` if the shelf was cut short; an entry
// without a cell can never be selected.
const ShopEntry* NewNpcShopView::selectedEntry() const {
    return selected_ >= 0 && selected_ < std::ssize(cells_) ? &entries_[selected_] : nullptr;
}

// The list must be complete before `initBackpackData`, whose callback finds the touched stack in
// `sellList_` by index.
void NewNpcShopView::updateData() {
    sellList_.clear();
    for (const Item* item : Backpack::instance->getHasItems()) {
        sellList_.emplace_back(item);
    }
    setText("moneyT", std::to_string(MainGame::instance->getMoney()));
    setText("backpackT", fmt::format("{}/{}", sellList_.size(), kShownSlots));
    initBackpackData();
}

void NewNpcShopView::initBackpackData() {
    showStacks(widget<ui::ScrollView>("scroll_backpack"), sellList_,
               [this](int index) { offerToSell(sellList_[index]); });
}

// The stack may have been sold or moved since the list was drawn, so it is looked up again before
// anything reads its type.
void NewNpcShopView::offerToSell(const KeptItem& kept) {
    const Item* item = kept.get();
    if (!item) {
        return log::warning("the stack of slot {} that was offered for sale is gone", kept.slot());
    }
    if (!ItemProvider::instance->isSellable(item->type)) {
        return showToast("该物品不可出售！");
    }
    if (auto* dialog = UIViewMgr::getInstance()->showView<BuyOrSellView>(UINAME::BuyOrSell)) {
        dialog->initBackData(BuyOrSellView::Sell, item);
    }
}

void NewNpcShopView::recipeLayoutCallBack() {
    const ShopEntry* entry = selectedEntry();
    if (!entry) {
        return;
    }
    if (!BuyOrSellView::onSale(entry->itemId)) {
        return;
    }
    const Item* goods = ItemProvider::instance->getTemplate(entry->itemId);
    // Limited goods need `buyCount` of at least 1: with a limit of 5, a count of 0 stops here and
    // 1 opens the dialog. Goods without a template skip this test.
    if (goods && goods->buyLimit != Item::kUnlimited && goods->buyCount < 1) {
        return;
    }
    if (auto* dialog = UIViewMgr::getInstance()->showView<BuyOrSellView>(UINAME::BuyOrSell)) {
        dialog->initShopData(BuyOrSellView::Buy, entry);
    }
}

}  // namespace kyv
