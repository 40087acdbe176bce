/*
 * Shows the backpack through one fixed set of cells that each page reuses: a page turn changes
 * `page_`, and page and cell index together give the slot. Cells are filled again on a page turn
 * and on UPDATE_BACK_PACK. The grid sends its touches to `touchSlot`, which first serves the drag
 * and then the tap. Sorting and buying a slot are requested through WSManager. The tutorial
 * methods share one search, which turns the page before it returns a touch area.
 */
#include "views/bag/BagView.h"

#include "actors/player/Player.h"
#include "core/MainGame.h"
#include "core/screens/popups/CommonPop_Small.h"
#include "foundation/RunOnce.h"
#include "foundation/Tables.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "net/WSManager.h"
#include "systems/collection/CollectionSystem.h"
#include "views/bag/BagItem.h"
#include "views/bag/BagItemPop.h"
#include "views/bag/BagItemPop2.h"
#include "views/common/CostLine.h"

namespace kyv {
namespace {

constexpr GridShape kPage{.columns = 6, .step = {212, 193}, .margin = {100, 13}, .cellSize = {200, 186}};

// The jade is compared when OK is pressed, not when the question opens, as it may change in
// between. The amount in the text is a literal, so it has to be changed together with
// `kSlotPriceInJade`.
void offerSlot() {
    auto* question = UIViewMgr::getInstance()->showView<CommonPop_Small>(UINAME::CommonPopSmall);
    if (!question) {
        return;
    }
    question->setCardContent("是否花费50宝玉升级背包空间！", true);
    question->setOkButtonCallBack([] {
        if (MainGame::instance->diamond < Backpack::kSlotPriceInJade) {
            return showToast("宝玉不足。");
        }
        WSManager::instance->unlockBackpackGrid();
    });
}

// Both pop-ups derive from `ItemDetailsView`, so one `setData` serves either. Cans and tools that
// take bait get the one that can show a load.
void showDetails(const Item& item) {
    const bool carriesSomething = item.type == ItemType::WateringCan || BagItemPop2::takesBait(item.type);
    const UINAME id = carriesSomething ? UINAME::BagItemPop2 : UINAME::BagItemPop;
    if (auto* details = UIViewMgr::getInstance()->showView<ItemDetailsView>(id)) {
        details->setData(&item);
    }
}

}  // namespace

BagView::BagView() : grid_(kPage) {}

BagView::~BagView() = default;

Ref<BagView> BagView::create() { return createView<BagView>("game/bag/BagView.csb", {"plist/bag.plist"}); }

void BagView::initUI() {
    adaptiveMaskLayer("layout_bg");
    ui::ScrollView& scroll = widget<ui::ScrollView>("scroll");
    grid_.bind(scroll);
    grid_.resize(kSlotsPerPage);
    for (int index = 0; index < kSlotsPerPage; ++index) {
        BagItem* cell = cells_.emplace_back(BagItem::create());
        cell->setPosition(grid_.position(index));
        scroll.addChild(cell);
    }
    slotPrice_ = &widget<Node>("slotPrice").add<CostLine>();
    // This fills the cells, so they and the grid must exist by now.
    OnPageBtn_(0);
    // Called once by hand so that money and price are there before the first scheduled frame. It
    // needs `slotPrice_`.
    update(0);
    scheduleUpdate();
}

void BagView::bindEvents() {
    grid_.onTouch = [this](int index, const Touch& touch) { touchSlot(index, touch); };
    for (int page = 0; page < kPageCount; ++page) {
        ui::Widget& button = widget(fmt::format("pageBtn{}", page));
        button.setTag(page);
        onRelease(button, [this, page] { OnPageBtn_(page); });
    }
    onRelease("layout_bg", [this] { dismiss(); });
    onTap("closeBtn", [this] { dismiss(); });
    onRelease("sortBtn", [this] { sort(); });
    addEvent(GameCustomEvent::UPDATE_BACK_PACK, [this] { updateScorllData(); });
}

void BagView::update(float) {
    setText("moneyT", std::to_string(MainGame::instance->money));
    slotPrice_->show({{kJadeItemId, Backpack::kSlotPriceInJade}});
}

void BagView::updateScorllData() {
    const Backpack& backpack = *Backpack::instance;
    for (int index = 0; index < kSlotsPerPage; ++index) {
        const int slot = slotOf(index);
        // The tag holds the slot in the whole backpack, not the place on the page: cell 3 of page
        // 1 gets 24 + 3 = 27.
        grid_.area(index)->setTag(slot);
        cells_[index]->setData(backpack.at(slot), backpack.checkBlockTypeByPos(slot));
    }
    setShown("slotOffer", backpack.usableSlotCount() < Backpack::kMaxSlots);
    // Without a drag this changes nothing on the screen, so the case needs no test of its own.
    if (!dragged_.get()) {
        removeMoveimg();
    }
}

void BagView::OnPageBtn_(int page) {
    page_ = std::clamp(page, 0, kPageCount - 1);
    for (int each = 0; each < kPageCount; ++each) {
        ui::Text& label = widget<ui::Text>(fmt::format("txt{}", each));
        label.setFontSize(each == page_ ? 35 : 28);
        label.setTextColor(each == page_ ? kWhite : kBlack);
    }
    widget("selectShade").setPosition(widget(fmt::format("pageBtn{}", page_)).position());
    // A drag can't outlive its page. `touchSlot` compares the dragged slot with one worked out
    // from `page_`, so after the turn the release would no longer match and the image would stay
    // behind.
    removeMoveimg();
    updateScorllData();
}

void BagView::sort() {
    if (Player::instance && Player::instance->isFishing()) {
        return showToast("钓鱼中不能整理包袱！");
    }
    Backpack::instance->clearHeld();
    WSManager::instance->getSortBackpack();
}

// The guide gets 0 only if no item was tapped before, since a tap has already used up the
// callback.
void BagView::dismiss() {
    runGuideButtonCallBack();
    runOnce(itemGuideCallBack, 0);
    close();
}

// Began lifts the picture, and later phases move it. Cancelled drops the stack on the cell under
// the image, while Ended puts the image away without a move and counts as a tap.
void BagView::touchSlot(int index, const Touch& touch) {
    if (touch.phase == TouchPhase::Began && !dragImage_) {
        beginDrag(index);
    }
    // A second finger neither starts a drag nor steers the first one's.
    if (dragImage_ && dragged_.slot() == slotOf(index)) {
        // The position has to be set first, because `checkOut` reads it. The image stays hidden
        // while it lies over its own slot, so a plain tap shows no second picture.
        dragImage_->setPosition(grid_.toContent(touch.position));
        dragImage_->setVisible(!checkOut());
        if (touch.phase == TouchPhase::Cancelled && !checkOut() && dragged_.get()) {
            checkMoving(dragged_.slot());
        }
        if (touch.phase == TouchPhase::Cancelled || touch.phase == TouchPhase::Ended) {
            removeMoveimg();
        }
    }
    // Kept outside the drag's block, so that cells without an icon, which never start a drag,
    // still get their tap. A locked slot makes its offer this way.
    if (touch.phase == TouchPhase::Ended) {
        tapSlot(index);
    }
}

// A cell without an icon starts nothing. The stack is remembered as a `KeptItem`, which lets later
// steps notice that it has left its slot.
void BagView::beginDrag(int index) {
    if (const ui::Image* icon = cells_[index]->icon()) {
        dragged_ = KeptItem(Backpack::instance->at(slotOf(index)));
        // Added to the same node as the cells, so its position can be passed to `grid_.indexAt` as
        // it is.
        dragImage_ = &widget("scroll").add<ui::Image>();
        dragImage_->setName("move");
        dragImage_->setFrame(icon->frame());
        dragImage_->setScale(icon->scale());
    }
}

void BagView::removeMoveimg() {
    // The member is emptied first, and the local reference keeps the image alive until it has left
    // its parent.
    if (const Ref<ui::Image> image = std::exchange(dragImage_, nullptr)) {
        image->removeFromParent();
    }
    dragged_ = {};
}

void BagView::checkMoving(int slot) {
    // An image that lies on no cell has no index, and the stack stays where it is. Cell 5 of page
    // 1 means slot 29.
    if (const std::optional<int> target = dragImage_ ? grid_.indexAt(dragImage_->position()) : std::nullopt) {
        Backpack::instance->moveItem(slot, slotOf(*target));
    }
}

bool BagView::checkOut() const {
    // Slot 29 lies in cell 29 % 24 = 5 of its page. Leaving out the page is enough, as a page turn
    // ends the drag. An image off the cells has no index, which equals no number, so the result is
    // false.
    return dragImage_ && grid_.indexAt(dragImage_->position()) == dragged_.slot() % kSlotsPerPage;
}

void BagView::tapSlot(int index) {
    if (Backpack::instance->checkBlockTypeByPos(slotOf(index)) == BackpackBlockType::Locked) {
        return offerSlot();
    }
    const Item* item = Backpack::instance->at(slotOf(index));
    if (!item) {
        return;
    }
    if (cells_[index]->isNew()) {
        CollectionSystem::instance->setBackpackItemId(item->itemId, 1);
    }
    cells_[index]->setNew(true);
    showDetails(*item);
    runOnce(itemGuideCallBack, item->itemId);
}

// An item's `uniqueId` serves as its slot number: 50 turns to page 2 and returns cell 2. Without a
// match slot 0 is used, so the result is the first cell of page 0. The area is shared by the pages
// and stands for the found slot only until the next turn.
ui::Widget* BagView::jumpTo(const std::function<bool(const Item&)>& wanted) {
    const std::vector<Item*> items = Backpack::instance->getHasItems();
    const auto found = std::ranges::find_if(items, [&](const Item* item) { return wanted(*item); });
    const int slot = found == items.end() ? 0 : (*found)->uniqueId;
    OnPageBtn_(slot / kSlotsPerPage);
    return grid_.area(slot % kSlotsPerPage);
}

ui::Widget* BagView::scrolltoQuickBagByItemType(ItemType type) {
    return jumpTo([type](const Item& item) { return item.type == type; });
}

ui::Widget* BagView::scrolltoQuickBagByEatFood() {
    return jumpTo([](const Item& item) {
        using enum ItemType;
        // The type alone is not enough: an item whose first value is 0 is passed over.
        return contains(std::array{Fruit, Dish, Medicine}, item.type) && item.value(0) > 0;
    });
}

ui::Widget* BagView::jumpItemById(int itemId) {
    return jumpTo([itemId](const Item& item) { return item.itemId == itemId; });
}

void BagView::showUseLayer() {
    const Item* held = Backpack::instance->heldItem();
    const bool usable = held && (contains(directUseItems, held->type) || held->attachable());
    setShown("txt_use", usable);
    if (usable) {
        setText("txt_use", held->attachable() ? "挂渔具上" : "使用");
    }
}

void BagView::useCallback() {
    Item* held = Backpack::instance->heldItem();
    if (!held) {
        return;
    }
    // A refusal leaves the held item and its button as they are, so the use can be tried again.
    if (MainGame::instance->townLevel < held->level) {
        return showToast("城镇等级未到物品使用等级！");
    }
    Backpack::instance->use(held);
    selectTab(selectedTab_);
    setShown("txt_use", false);
}

void BagView::attachToFishTool() {
    Item* bait = Backpack::instance->heldItem();
    if (!bait) {
        return;
    }
    if (MainGame::instance->townLevel < bait->level) {
        return showToast("城镇等级未到物品使用等级。");
    }
    const std::vector<Item*> tools = bait->getAttachableItems();
    if (tools.empty()) {
        return showToast("没有可用渔具！");
    }
    // An unlocked tool is preferred, but if all are locked the bait goes to the first one. `front`
    // relies on the return above for an empty list.
    const auto idle = std::ranges::find(tools, false, &Item::locked);
    bait->attachTo(idle == tools.end() ? tools.front() : *idle);
    setShown("txt_use", false);
}

}  // namespace kyv
