/*
 * Fills a stall scene from `ShopSystem` and the backpack, and turns touches into market dialogs.
 * `setMapData` records which stall is shown and whether it is the player's own, and `fill` then
 * copies the listings and lays both grids; the market event runs the same `fill` again. On the own
 * stall a touched place takes a listing back or lists the selected stack, while on a visited one
 * it opens the purchase. The view sends no trade itself: the dialog and the money box pop-up do
 * that from what they are handed here.
 */
#include "views/trade/MutualMarketViewOnView.h"

#include "engine/ui/ScrollView.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "net/WSManager.h"
#include "systems/crafting/CraftManager.h"
#include "systems/items/ItemProvider.h"
#include "views/common/cells/MutualMarketOnLineItem.h"
#include "views/common/cells/RecycleItemNode.h"
#include "views/crafting/BulidUpgradeView.h"
#include "views/trade/MutualMarketPutawayView.h"
#include "views/trade/MutualMarketViewBuyView.h"
#include "world/objects/buildings/Building.h"

namespace kyv {
namespace {

constexpr GridShape kStallShape{.columns = 4, .step = {184, 200}, .margin = {77.5f, 0}, .cellSize = {155, 200}};
constexpr GridShape kBagShape{.columns = 5, .step = {153, 165}, .margin = {69, 0}, .cellSize = {138, 165}};
constexpr float kStallRowGap = 36;
constexpr float kBagRowGap = 5;
// The frame's picture sits this much lower than the cell it marks.
constexpr float kSelectionDrop = 3;
constexpr int kSelectionTag = 1;
constexpr std::array<std::string_view, 6> kLevelNames{
    "互市等级  一级", "互市等级  二级", "互市等级  三级", "互市等级  四级", "互市等级  五级", "互市等级  六级",
};

// Levels count from 1, so level 3 reads index 2; a level outside 1 to 6 gives an empty label
// instead of reading past the array.
std::string_view levelName(int level) {
    return level >= 1 && level <= std::ssize(kLevelNames) ? kLevelNames[level - 1] : "";
}

/// Rows keep the scene's height until they outgrow it; then the rows' gaps count too.
float gridHeight(const GridShape& shape, int count, float gap, float sceneHeight) {
    // The comparison leaves the gaps out. Three stall rows come to 600: in a scene 500 high the
    // result is 600 + 2 * 36 = 672, but in one 600 high it stays 600.
    const int rows = shape.rowsFor(count);
    const float rowsHeight = static_cast<float>(rows) * shape.step.height;
    return rowsHeight > sceneHeight ? rowsHeight + static_cast<float>(rows - 1) * gap : sceneHeight;
}

/// Named, so that a tutorial or a test finds the cell by its place.
template <class Cell>
Cell& hangIn(ui::Layout& area, Ref<Cell> cell, std::string_view kind, int index) {
    // Clearing the area first means that hanging a cell replaces the one before it. A 155 by 200
    // area puts its cell at (77.5, 200), the middle of one edge. The returned reference outlives
    // the local `cell` because the area holds its child.
    area.setName(fmt::format("{}{}", kind, index));
    area.removeAllChildren();
    cell->setPosition({area.size().width / 2, area.size().height});
    area.addChild(cell);
    return *cell;
}

// Counts from the system's own map, whichever stall is shown. A sold-out listing is left out of
// the count although its entry is still in the map.
int listingsLeft() {
    const auto& listings = ShopSystem::instance->mutualMarketGoods;
    return static_cast<int>(
        std::ranges::count_if(listings, [](const auto& entry) { return entry.second.remainingItemAmount > 0; }));
}

}  // namespace

MutualMarketViewOnView::MutualMarketViewOnView() : stall_(kStallShape), bag_(kBagShape) {}

// The header only forward-declares `Building`; here the type is complete when the `Weak` member is
// destroyed.
MutualMarketViewOnView::~MutualMarketViewOnView() = default;

Ref<MutualMarketViewOnView> MutualMarketViewOnView::create() {
    return createView<MutualMarketViewOnView>("game/mutualMarket/MutualMarketViewOnView.csb", {"plist/shop.plist"});
}

void MutualMarketViewOnView::initUI() {
    adaptiveMaskLayer("layout_bg");
    auto& stallView = widget<ui::ScrollView>("ScrollView_hushi");
    auto& bagView = widget<ui::ScrollView>("ScrollView_bag");
    stall_.bind(stallView);
    bag_.bind(bagView);
    // `own_` is read at the touch, not when the handler is set, so this one handler serves both
    // kinds of stall after `setMapData` has chosen.
    stall_.onTouch = [this](int index, const Touch& touch) {
        if (touch.phase == TouchPhase::Ended) {
            own_ ? touchSlot(index) : buy(index);
        }
    };
    bag_.onTouch = [this](int index, const Touch& touch) {
        if (touch.phase == TouchPhase::Ended) {
            selectStack(index);
        }
    };
    // The one selection frame is made here and only moved afterwards. It stays hidden until a bag
    // fill finds a stack to mark.
    selection_ = &addAt<ui::Image>(bagView, {}, {0.5f, 1}, "shop/bagselect.png");
    selection_->setTag(kSelectionTag);
    selection_->setVisible(false);
}

void MutualMarketViewOnView::bindEvents() {
    onRelease("layout_bg", [this] { close(); });
    onRelease("upgrade", [this] { upGrade(); });
    onRelease("moneyTouch", [this] { openMoneyBox(); });
    onRelease("sortBtn", [] { WSManager::instance->getSortBackpack(); });
    // Before `setMapData` has run, `itemId_` is still -1 and there is no stall to draw, so both
    // events are ignored until `filled_` is set.
    addEvent(GameCustomEvent::UPDATE_HUSHI_MARKET_VIEW, [this] {
        if (filled_) {
            fill();
        }
    });
    addEvent(GameCustomEvent::UPDATE_HUSHI_MONEY_VIEW, [this] {
        if (filled_) {
            updateMoneyBox();
        }
    });
}

// The building is held weakly and may be gone by the time of a tap, which is why `upGrade` and
// `openMoneyBox` test it again.
void MutualMarketViewOnView::setMapData(int itemId, int mapId, bool own, Building* building) {
    itemId_ = itemId;
    mapId_ = mapId;
    own_ = own;
    building_ = building;
    filled_ = true;
    fill();
}

// The listings are copied before the grids are laid, because the grid methods read the copies and
// not `ShopSystem`. Both copies are cleared first, so that a view switched from one kind of stall
// to the other keeps nothing of the former.
void MutualMarketViewOnView::fill() {
    const ShopSystem& shop = *ShopSystem::instance;
    setShown("upgrade", own_ && CraftManager::instance->getUpgradeRecipe(itemId_));
    setText("nameT", levelName(shop.mutualMarketStall.level));
    setShown("typeT", own_);
    setShown("downLine", own_);
    ownListings_.clear();
    visitedGoods_.clear();
    if (own_) {
        ownListings_ = shop.mutualMarketGoods;
    } else {
        visitedGoods_ = shop.getMutualMarketEntries();
    }
    setText("amountT", fmt::format("{}/{}", listingsLeft(), shop.stallSlotCount()));
    updateBagScorllData();
    own_ ? updateScorllData() : updateBuyScrollData();
    updateMoneyBox();
}

// A stack qualifies if it holds at least one piece and its type is known and marked
// `playermerchant`; an unknown type counts as not listable. The pointers still belong to the
// backpack, so callers should not keep them.
std::vector<Item*> MutualMarketViewOnView::getBagItems() {
    std::vector<Item*> listable = Backpack::instance->getHasItems();
    std::erase_if(listable, [](const Item* item) {
        const ItemTypeData* type = ItemProvider::instance->getItemType(item->type);
        return item->amount < 1 || !type || !type->playermerchant;
    });
    return listable;
}

void MutualMarketViewOnView::updateBagScorllData() {
    const std::vector<Item*> listable = getBagItems();
    const int count = static_cast<int>(listable.size());
    auto& view = widget<ui::ScrollView>("ScrollView_bag");
    bag_.resize(0);
    bag_.resize(count, gridHeight(kBagShape, count, kBagRowGap, view.size().height));
    // The raw pointers serve only within this call. Later touches go through `KeptItem`, whose
    // `get` yields null once the stack is gone.
    stacks_.clear();
    for (const Item* item : listable) {
        stacks_.emplace_back(item);
    }
    for (int index = 0; index < count; ++index) {
        hangIn(*bag_.area(index), RecycleItemNode::create(), "stack", index).setBagData(listable[index]);
    }
    // Each refill moves the selection back to the first stack, whatever was chosen before. With
    // nothing listable the selection becomes empty, and touching a free place then shows the
    // toast.
    selected_ = stacks_.empty() ? KeptItem() : stacks_.front();
    selection_->setVisible(!stacks_.empty());
    if (!stacks_.empty()) {
        selection_->setPosition(bag_.position(0) - Vec2{0, kSelectionDrop});
    }
}

// Shared by both kinds of stall; the callers hang the cells afterwards, since the areas exist only
// once the grid has its new count.
void MutualMarketViewOnView::layStall(int count) {
    const float sceneHeight = widget<ui::ScrollView>("ScrollView_hushi").size().height;
    stall_.resize(0);
    stall_.resize(count, gridHeight(kStallShape, count, kStallRowGap, sceneHeight));
}

void MutualMarketViewOnView::updateScorllData() {
    const int slots = ShopSystem::instance->stallSlotCount();
    layStall(slots);
    for (int slot = 0; slot < slots; ++slot) {
        // The map is keyed by place, so gaps are normal: with listings at 0 and 2, place 1 finds
        // nothing and its cell gets null, the free place.
        const auto listing = ownListings_.find(slot);
        hangIn(*stall_.area(slot), MutualMarketOnLineItem::create(), "slot", slot)
            .setData(listing == ownListings_.end() ? nullptr : &listing->second);
    }
}

// Here the index is a position in `visitedGoods_`, not a place on the stall; `buy` reads the same
// vector by the same index.
void MutualMarketViewOnView::updateBuyScrollData() {
    const int count = static_cast<int>(visitedGoods_.size());
    layStall(count);
    for (int index = 0; index < count; ++index) {
        hangIn(*stall_.area(index), MutualMarketOnLineItem::create(), "goods", index).setByData(visitedGoods_[index]);
    }
}

int MutualMarketViewOnView::moneyBoxCap() const { return ShopSystem::instance->moneyBoxCap(); }

// Public because the money box pop-up calls it after a collect, which saves a full refill that
// would reset the selection.
void MutualMarketViewOnView::updateMoneyBox() {
    setText("moneyBoxT", fmt::format("{}/{}", ShopSystem::instance->moneyBox, moneyBoxCap()));
}

// The recipe is looked up again at the tap, so a stall that has none by now opens nothing. The
// panel gets its recipe before `initdata` is called.
void MutualMarketViewOnView::upGrade() {
    const CraftRecipe* recipe = CraftManager::instance->getUpgradeRecipe(itemId_);
    if (!recipe || !building_) {
        return;
    }
    if (auto* upgrade = UIViewMgr::getInstance()->showView<BulidUpgradeView>(UINAME::BulidUpgrade)) {
        upgrade->getCraftRecipe(recipe, building_.get());
        upgrade->initdata();
    }
}

// Only the owner collects: a visitor's touch would credit the host's copper to the visitor.
void MutualMarketViewOnView::openMoneyBox() {
    if (!filled_ || !own_ || !building_) {
        return;
    }
    if (auto* box = UIViewMgr::getInstance()->showView<MutualMarketViewBuyView>(UINAME::MutualMarketViewBuy)) {
        box->setMapData(building_->getId());
    }
}

// Asks `ShopSystem` and not the copy in `ownListings_`, so a place that was filled or freed since
// the last fill is treated as it is now. An occupied place wins over the selected stack.
void MutualMarketViewOnView::touchSlot(int slot) {
    UIViewMgr& views = *UIViewMgr::getInstance();
    if (const MutualMarketGoods* listing = ShopSystem::instance->getMutualMarketEntryById(slot)) {
        if (auto* dialog = views.showView<MutualMarketPutawayView>(UINAME::MutualMarketPutaway)) {
            dialog->setData(*listing);
        }
    } else if (Item* item = selected_.get()) {
        if (auto* dialog = views.showView<MutualMarketPutawayView>(UINAME::MutualMarketPutaway)) {
            dialog->setData(item, slot);
        }
    } else {
        showToast("请在包袱选择上架物品！");
    }
}

// Areas and `stacks_` are made with the same count; the check turns away an index beyond the
// stacks.
void MutualMarketViewOnView::selectStack(int index) {
    if (index >= std::ssize(stacks_)) {
        return;
    }
    selection_->setPosition(bag_.position(index) - Vec2{0, kSelectionDrop});
    selected_ = stacks_[index];
}

void MutualMarketViewOnView::buy(int index) {
    if (index >= std::ssize(visitedGoods_)) {
        return;
    }
    // Checked before the dialog opens: a box at 500 of 500 refuses, one at 499 lets the purchase
    // go on, whatever the goods cost.
    if (ShopSystem::instance->moneyBox >= moneyBoxCap()) {
        return showToast("卖家的钱箱满了，无法卖出商品。");
    }
    if (auto* dialog = UIViewMgr::getInstance()->showView<MutualMarketPutawayView>(UINAME::MutualMarketPutaway)) {
        dialog->setBuyData(visitedGoods_[index], itemId_);
    }
}

}  // namespace kyv
