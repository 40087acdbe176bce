/*
 * Shows an NPC's goods and the backpack's stacks as two grids and trades from the one chosen cell.
 * `initUI` must run before any choice: it stores the NPC, and `initData` then copies goods, copper
 * and stacks, sizes the scroll areas and rebuilds the cells. A cell's name holds its signed
 * selection number, which steers the choice, the highlight and the trade. `touchCell` chooses a
 * cell on release, while a longer hold lets `update` run down to the information panel.
 * `updateTextString` repaints the detail area from the shared members after each change.
 */
#include "views/trade/NpcShopView.h"

#include "actors/npc/Npc.h"
#include "core/MainGame.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ScrollView.h"
#include "foundation/Fields.h"
#include "foundation/Tables.h"
#include "foundation/events/EventMgr.h"
#include "foundation/ui/Placing.h"
#include "systems/items/ItemProvider.h"
#include "views/cards/TipErrorView.h"
#include "views/common/ItemPictures.h"

namespace kyv {
namespace {

/// A grid of plain white cells that hang from their top-left corners.
struct PlainGrid {
    int columns;
    // Distance between the corners of neighbouring cells, so 120 leaves a gap of 20 beside a 100
    // wide cell and 125 a gap of 25.
    float step;
};
constexpr PlainGrid kShopGrid{4, 120};
constexpr PlainGrid kStackGrid{7, 125};
constexpr Size kCellSize{100, 100};
// Tags a cell's text so that `updateSellData` can find it again and rewrite the amount in place.
constexpr int kLabelTag = 1;
constexpr float kCellFontSize = 20;
constexpr float kShopIconWidth = 80;
constexpr float kStackIconWidth = 100;
constexpr Color kChosen{0, 255, 0};
constexpr Color kTooLow{255, 0, 0};
constexpr float kShopStepPerGoods = 98;
constexpr int kManyStep = 10;

constexpr Size kPanelSize{350, 200};
// Top-left corners of the labels with tags 1 to 5: name, price, purchase limit, description and,
// to the right of the limit, the required level.
constexpr std::array<Vec2, 5> kPanelLabels{Vec2{20, 180}, {20, 140}, {20, 100}, {20, 60}, {175, 100}};
constexpr Size kDescriptionBox{310, 60};
/// Held higher than this, a cell shows its panel below the touch.
constexpr float kHighCell = 830;

// Cells fill rows from the top left: index 5 in the shop grid is column 1, row 1, so x is 120 and
// y is 120 below the top. The position is measured from the inner height, so that must be final
// before the first cell is added.
ui::Layout& addCell(ui::ScrollView& grid, const PlainGrid& shape, int index, int number) {
    const float top = grid.innerSize().height;
    const Vec2 at{shape.step * static_cast<float>(index % shape.columns),
                  top - shape.step * static_cast<float>(index / shape.columns)};
    auto& cell = addAt<ui::Layout>(grid, at, Vec2{0, 1});
    cell.setSize(kCellSize);
    cell.setBackgroundColor(kWhite);
    cell.setName(std::to_string(number));
    cell.setTouchEnabled(true);
    return cell;
}

void addIcon(ui::Layout& cell, int itemId, float width, Vec2 at, Vec2 anchor) {
    auto& icon = addAt<ui::Image>(cell, at, anchor, iconOf(itemId));
    // A picture without width keeps its own scale, which also avoids a division by zero.
    if (icon.size().width > 0) {
        icon.setScale(width / icon.size().width);
    }
}

ui::Text& addCellText(ui::Layout& cell, const std::string& text, Vec2 at, Vec2 anchor) {
    auto& label = addAt<ui::Text>(cell, at, anchor);
    label.setString(text);
    label.setFontSize(kCellFontSize);
    label.setTextColor(kBlack);
    label.setTag(kLabelTag);
    return label;
}

}  // namespace

NpcShopView::~NpcShopView() { log::info("~NpcShopView"); }

Ref<NpcShopView> NpcShopView::create() { return createView<NpcShopView>("game/npcShop/npcShopView.csb"); }

void NpcShopView::bindEvents() {
    // The newer shop has view id 32; this one is nobody's, so it leaves its parent.
    onRelease("panel_box", [this] { close(); });
    // A table of member functions binds the five buttons in one loop. The lambda copies `action`,
    // as the table is gone once this method returns.
    const std::pair<const char*, void (NpcShopView::*)()> buttons[] = {
        {"btn_left", &NpcShopView::leftCallBack},   {"btn_leftMore", &NpcShopView::leftMoreCallBack},
        {"btn_right", &NpcShopView::rightCallBack}, {"btn_rightMore", &NpcShopView::rightMoreCallBack},
        {"btn_buy", &NpcShopView::buyBtnCallBack},
    };
    for (const auto& [name, action] : buttons) {
        onRelease(name, [this, action] { (this->*action)(); });
    }
    addEvent(GameCustomEvent::OPEN_SHOP_VIEW, [this] { openShopViewCallBack(); });

    // The panel belongs to the view, not to a cell, so it outlives the grids' rebuilding. It stays
    // hidden until a hold lasts long enough.
    panel_ = &addAt<ui::Layout>(*this, Vec2{}, Vec2{1, 0});
    panel_->setName("infoPanel");
    panel_->setSize(kPanelSize);
    panel_->setBackgroundColor(kBlack);
    panel_->setVisible(false);
    for (int tag = 1; tag <= std::ssize(kPanelLabels); ++tag) {
        auto& label = addAt<ui::Text>(*panel_, kPanelLabels[tag - 1], Vec2{0, 1});
        label.setFontSize(kCellFontSize);
        label.setTag(tag);
    }
    panel_->childByTag<ui::Text>(4)->setSize(kDescriptionBox);
}

void NpcShopView::initUI(int npcId) {
    npcId_ = npcId;
    setText("text_name", Npc::getNpcNameById(npcId) + "的小店");
    initData();
}

// Takes a fresh snapshot of all that the view shows. Later checks read the snapshot, so it is
// taken again after a purchase and after a whole stack is sold.
void NpcShopView::initData() {
    const std::vector<ShopEntry>* entries = findValue(ShopSystem::instance->npcShopEntries, npcId_);
    // An NPC without entries gets an empty shop.
    entries_ = entries ? *entries : std::vector<ShopEntry>{};
    copper_ = MainGame::instance->getMoney();
    stacks_.clear();
    const Backpack& backpack = *Backpack::instance;
    // Empty slots are skipped, so an index in `stacks_` is a place among the filled slots and not
    // a slot number: items in slots 0 and 3 become stacks 0 and 1.
    for (int slot = 0; slot < backpack.usableSlotCount(); ++slot) {
        if (const Item* item = backpack.at(slot)) {
            stacks_.emplace_back(item);
        }
    }
    auto& shop = widget<ui::ScrollView>("scroll_shop");
    const auto goods = static_cast<float>(entries_.size());
    // By the goods' number, not by the rows that they fill.
    if (shop.innerSize().height < kShopStepPerGoods * goods) {
        // The area only grows here: 10 goods need 980, and a smaller area is set to 960.
        shop.setInnerSize({shop.innerSize().width, kShopStepPerGoods * goods - 20});
    }
    auto& bag = widget<ui::ScrollView>("scroll_backpack");
    const int items = static_cast<int>(stacks_.size());
    if (bag.innerSize().height < kStackGrid.step * static_cast<float>(items / kStackGrid.columns)) {
        // Rounds up so that a part-filled last row counts: 30 stacks give (30 + 6) / 7 = 5 rows,
        // and 5 * 125 - 25 = 600 leaves out the gap under the last row.
        const int rows = (items + kStackGrid.columns - 1) / kStackGrid.columns;
        bag.setInnerSize({bag.innerSize().width, kStackGrid.step * static_cast<float>(rows) - 25});
    }
    // The grids come after the sizes, which place the cells, and the text comes last because it
    // colours the chosen cell among the new ones.
    addShopLayout();
    addBackPackLayout();
    updateTextString();
}

void NpcShopView::addShopLayout() {
    auto& grid = widget<ui::ScrollView>("scroll_shop");
    grid.removeAllChildren();
    // These pointers don't own the cells, so they are dropped together with the children they
    // point to.
    shopCells_.clear();
    for (int index = 0; index < std::ssize(entries_); ++index) {
        const ShopEntry& entry = entries_[index];
        ui::Layout& cell = addCell(grid, kShopGrid, index, -(index + 1));
        addCellText(cell, fmt::format("¥{}", entry.price.money), Vec2{50, 10}, kCenter);
        addIcon(cell, entry.itemId, kShopIconWidth, Vec2{50, 100}, Vec2{0.5f, 1});
        // The handler keeps the catalogue's entry for the panel and the required level; the price
        // on the cell is the shop entry's own.
        const Item* goods = ItemProvider::instance->getTemplate(entry.itemId);
        cell.setTouchHandler(
            [this, goods](ui::Widget& sender, const Touch& touch) { touchCell(sender, touch, goods); });
        shopCells_.push_back(&cell);
    }
}

void NpcShopView::addBackPackLayout() {
    auto& grid = widget<ui::ScrollView>("scroll_backpack");
    grid.removeAllChildren();
    stackCells_.clear();
    for (int index = 0; index < std::ssize(stacks_); ++index) {
        const Item* item = stacks_[index].get();
        ui::Layout& cell = addCell(grid, kStackGrid, index, index + 1);
        addIcon(cell, item->itemId, kStackIconWidth, Vec2{50, 50}, kCenter);
        addCellText(cell, std::to_string(item->amount), Vec2{100, 0}, Vec2{1, 0});
        // The panel describes the catalogue's entry, so the handler doesn't hold on to the stack's
        // item, which a sale may use up.
        const Item* kind = ItemProvider::instance->getTemplate(item->itemId);
        cell.setTouchHandler([this, kind](ui::Widget& sender, const Touch& touch) { touchCell(sender, touch, kind); });
        stackCells_.push_back(&cell);
    }
}

// `buying_` and the required level change as soon as a touch begins, but the selection changes
// only when it ends. A cancelled touch chooses nothing.
void NpcShopView::touchCell(ui::Widget& cell, const Touch& touch, const Item* item) {
    const int number = leadingInt(cell.name());
    switch (touch.phase) {
        case TouchPhase::Began:
            // The cell's top-left corner in world coordinates, from which the panel is placed when
            // the hold is long enough.
            heldAt_ = cell.toWorld({0, cell.size().height});
            panelItem_ = item;
            buying_ = number < 0;
            requiredLevel_ = buying_ && item ? item->purchaseLevel : requiredLevel_;
            countdown_ = kHoverSeconds;
            scheduleUpdate();
            break;
        case TouchPhase::Cancelled: hidePanel(); break;
        case TouchPhase::Ended:
            hidePanel();
            chooseCell(number);
            break;
        case TouchPhase::Moved: break;
    }
}

void NpcShopView::hidePanel() {
    unscheduleUpdate();
    panel_->setVisible(false);
    // Without an item, an event that was posted just before the release opens nothing.
    panelItem_ = nullptr;
    countdown_ = kHoverSeconds;
}

void NpcShopView::update(float dt) {
    countdown_ -= dt;
    if (countdown_ <= 0) {
        // Stops the countdown first, so one hold posts the event once.
        unscheduleUpdate();
        postEvent(GameCustomEvent::OPEN_SHOP_VIEW);
    }
}

// Makes `number` the selection and loads its figures; the amount starts again at 1. Choosing the
// same cell again toggles the detail area: the first tap on goods 0 shows -1, the second hides it
// and the third shows it again.
void NpcShopView::chooseCell(int number) {
    // The old number is kept because both the repainting below and `updateTextString` compare it
    // with the new one.
    previous_ = current_;
    current_ = number;
    if (ui::Layout* before = cellOf(previous_)) {
        before->setBackgroundColor(kWhite);
    }
    deselected_ = current_ == previous_ && !deselected_;
    amount_ = 1;
    if (current_ < 0) {
        // Turns the number back into an index: -3 gives 3 - 1 = 2.
        const ShopEntry& entry = entries_[-current_ - 1];
        const Item* goods = ItemProvider::instance->getTemplate(entry.itemId);
        buying_ = true;
        held_ = 0;
        unitPrice_ = entry.price.money;
        limit_ = goods ? goods->buyLimit : Item::kUnlimited;
        remaining_ = goods ? goods->buyCount : 0;
    } else if (const Item* item = stacks_[current_ - 1].get()) {
        const Item* kind = ItemProvider::instance->getTemplate(item->itemId);
        buying_ = false;
        // The amount and the price come from the stack itself, while the limits are kept on the
        // catalogue's entry.
        held_ = item->amount;
        unitPrice_ = item->sellPrice.money;
        limit_ = kind ? kind->sellLimit : Item::kUnlimited;
        remaining_ = kind ? kind->sellCount : 0;
    }
    updateTextString();
}

// Accepts any number, 0 and numbers past a rebuilt grid included, and answers null for those
// without a cell.
ui::Layout* NpcShopView::cellOf(int number) const {
    if (number < 0 && -number <= std::ssize(shopCells_)) {
        return shopCells_[-number - 1];
    }
    return number > 0 && number <= std::ssize(stackCells_) ? stackCells_[number - 1] : nullptr;
}

void NpcShopView::openShopViewCallBack() {
    if (!panelItem_) {
        return;
    }
    const bool high = heldAt_.y > kHighCell;
    panel_->setAnchor(high ? Vec2{1, 1} : Vec2{1, 0});
    // The anchor is a right corner and the x offset a cell's width, so the right edges line up.
    // Above 830 the panel's top lies 20 under the cell (100 + 20 down); otherwise its bottom lies
    // 20 over the cell's top.
    panel_->setPosition(toLocal(heldAt_) + (high ? Vec2{100, -120} : Vec2{100, 20}));
    const Item& item = *panelItem_;
    const auto label = [this](int tag) -> ui::Text& { return *panel_->childByTag<ui::Text>(tag); };
    label(1).setString(item.name);
    label(2).setString(fmt::format("购买价格：{}", item.price.money));
    label(3).setString(item.buyLimit == Item::kUnlimited ? std::string("购买次数：无限")
                                                         : fmt::format("购买次数：{}", item.buyLimit));
    label(5).setVisible(buying_);
    if (buying_) {
        label(5).setString(fmt::format("购买等级：{}", item.purchaseLevel));
        label(5).setTextColor(MainGame::instance->townLevel < item.purchaseLevel ? kTooLow : kWhite);
    }
    label(4).setString(fmt::format("描述：{}", item.description));
    panel_->setVisible(true);
}

void NpcShopView::updateTextString() {
    // Hidden while nothing is chosen (both numbers 0) and after a second tap on the same cell;
    // that early return also leaves the cell white.
    const bool shown = current_ != previous_ || (current_ != 0 && !deselected_);
    setShown("panel_Data", shown);
    setShown("text_noSelect", !shown);
    if (!shown) {
        return;
    }
    // Also after a purchase, whose rebuilt grids start white.
    if (ui::Layout* chosen = cellOf(current_)) {
        chosen->setBackgroundColor(kChosen);
    }
    // Multiplied in 64 bits, as an amount times a price could overflow an int.
    const std::int64_t cost = std::int64_t{amount_} * unitPrice_;
    ui::Text& price = widget<ui::Text>("text_needMoney");
    price.setString(fmt::format("¥{}", cost));
    price.setTextColor(buying_ && copper_ < cost ? kTooLow : kWhite);
    setText("text_money", fmt::format("金钱：¥{}", copper_));
    // With no trades left the text reads 0, although `amount_` itself never goes below 1.
    setText("text_num", fmt::format("{}个", remaining_ == 0 ? 0 : amount_));
    const char* word = buying_ ? "购买" : "出售";
    setText("text_limit", limit_ == Item::kUnlimited ? fmt::format("{}次数不限", word)
                                                     : fmt::format("剩余{}次数:{}", word, remaining_));
    widget<ui::Button>("btn_buy").setTitle(word);
}

// A sale is bounded by the stack as well as by the remaining count: 5 held with 3 remaining gives
// 3.
int NpcShopView::cap() const { return buying_ ? remaining_ : std::min(held_, remaining_); }

void NpcShopView::leftCallBack() {
    amount_ = amount_ > 1 ? amount_ - 1 : amount_;
    updateTextString();
}

void NpcShopView::leftMoreCallBack() {
    // Stops at 1: an amount of 7 would become -3.
    amount_ = std::max(1, amount_ - kManyStep);
    updateTextString();
}

void NpcShopView::rightCallBack() {
    amount_ = std::max(amount_, std::min(amount_ + 1, cap()));
    updateTextString();
}

void NpcShopView::rightMoreCallBack() {
    // The inner minimum stops at the cap and the outer maximum keeps the amount from falling: 8
    // with a cap of 12 gives 12, and 1 with a cap of 0 stays 1.
    amount_ = std::max(amount_, std::min(amount_ + kManyStep, cap()));
    updateTextString();
}

void NpcShopView::showTip(const std::string& message) {
    if (Ref<TipErrorView> tip = TipErrorView::create(message)) {
        addChild(tip);
    }
}

// Checks level, copper and room in that order and tells only of the first that fails.
bool NpcShopView::canBuy() {
    if (MainGame::instance->townLevel < requiredLevel_) {
        showTip("未达到购买等级！");
        return false;
    }
    if (copper_ < std::int64_t{amount_} * unitPrice_) {
        showTip("金钱不够！");
        return false;
    }
    // Asks for a free slot whatever the goods are, counted from the stacks of the last `initData`.
    if (std::ssize(stacks_) >= Backpack::instance->usableSlotCount()) {
        showTip("包袱已满！");
        return false;
    }
    return true;
}

bool NpcShopView::canSell() {
    if (remaining_ >= amount_) {
        return true;
    }
    showTip("出售数量已达上线！");
    return false;
}

void NpcShopView::buyBtnCallBack() {
    // The sign and `buying_` must agree, because a touch changes `buying_` before it changes the
    // selection. When they differ, nothing is traded.
    if (buying_ && current_ < 0) {
        if (canBuy() && ShopSystem::instance->buyItem(entries_[-current_ - 1].itemId, amount_) == PurchaseResult::Ok) {
            initData();
            showTip("交易成功");
        }
    } else if (const Item* chosen = !buying_ && current_ > 0 ? stacks_[current_ - 1].get() : nullptr;
               chosen && !ItemProvider::instance->isSellable(chosen->type)) {
        // The same words as the shop at the door's.
        showTip("该物品不可出售！");
    } else if (!buying_ && current_ > 0 && canSell()) {
        // A copy, because `updateSellData` may clear `stacks_`, and a reference into it would
        // dangle.
        const KeptItem sold = stacks_[current_ - 1];
        const Item* before = sold.get();
        // Read before the sale, since the outcome is told by comparing amounts: the sale went
        // through when the item is gone or its amount is smaller.
        const int had = before ? before->amount : 0;
        ShopSystem::instance->sellItem(sold.get(), amount_);
        const Item* after = sold.get();
        const bool wentThrough = before && (!after || after->amount < had);
        updateSellData(sold);
        if (wentThrough) {
            showTip("交易成功");
        }
    }
    updateTextString();
}

// A stack that is used up changes the grid, so everything is rebuilt and the selection dropped.
// Otherwise only the figures and the one label change, and the cell stays chosen.
void NpcShopView::updateSellData(const KeptItem& sold) {
    const Item* item = sold.get();
    if (!item || amount_ == held_) {
        initData();
        // Reset after `initData`, whose repaint still saw the old selection; the caller's
        // `updateTextString` then hides the detail area.
        current_ = previous_ = 0;
        buying_ = false;
        held_ = unitPrice_ = limit_ = remaining_ = requiredLevel_ = 0;
        amount_ = 1;
        deselected_ = true;
        return;
    }
    const Item* kind = ItemProvider::instance->getTemplate(item->itemId);
    buying_ = false;
    amount_ = 1;
    held_ = item->amount;
    unitPrice_ = item->sellPrice.money;
    limit_ = kind ? kind->sellLimit : Item::kUnlimited;
    remaining_ = kind ? kind->sellCount : 0;
    if (current_ > 0 && current_ <= std::ssize(stackCells_)) {
        stackCells_[current_ - 1]->childByTag<ui::Text>(kLabelTag)->setString(std::to_string(held_));
    }
}

}  // namespace kyv
