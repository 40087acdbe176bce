/*
 * Fills a pop-up with the backpack's accessories and puts the touched one on a card. The entries,
 * the cells and the touch areas are made in the same order, so one index stands for the same
 * accessory in all three. The card comes separately, through getData, and is looked up again at
 * the touch.
 */
#include "views/cards/SlectAccessoryView.h"

#include "engine/ui/ScrollView.h"
#include "foundation/events/EventNames.h"
#include "foundation/labels/PLabel.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/cards/CharacterSystem.h"
#include "views/cards/AccessoryItem.h"

namespace kyv {
namespace {

// Seven accessories make three rows: 3 * 108, less the 18 by which a step exceeds a cell, is 306
// high. Index 4 lies in column 1 of row 1, at x 90 + 125 = 215 and 108 below the top.
constexpr GridShape kPicker{.columns = SlectAccessoryView::kColumns,
                            .step = {125, 108},
                            .margin = {90, 0},
                            .cellSize = {90, 90},
                            .endsAtCells = true};
/// The cells are the accessory view's, made small enough for the pop-up's rows.
constexpr float kCellScale = 0.7f;

}  // namespace

SlectAccessoryView::SlectAccessoryView() : grid_(kPicker) {}

SlectAccessoryView::~SlectAccessoryView() = default;

Ref<SlectAccessoryView> SlectAccessoryView::create() {
    return createView<SlectAccessoryView>("game/vudize/SelectAccessories.csb", {"plist/accessories.plist"});
}

void SlectAccessoryView::initUI() {
    adaptiveMaskLayer("hide_bg");
    widget("frame");
    initBackpack();
}

void SlectAccessoryView::bindEvents() {
    onRelease("hide_bg", [] { UIViewMgr::getInstance()->hideView(UINAME::SlectAccessory, true); });
    grid_.onTouch = [this](int index, const Touch& touch) {
        // The grid reports every phase of a touch; acting on the last one alone keeps one touch
        // from picking several times.
        if (touch.phase == TouchPhase::Ended) {
            pick(index);
        }
    };
}

// An id without a card is stored as 0.
void SlectAccessoryView::getData(int cardId) { cardId_ = CharacterSystem::instance->getById(cardId) ? cardId : 0; }

void SlectAccessoryView::initBackpack() {
    auto& scroll = widget<ui::ScrollView>("scroll");
    entries_.clear();
    for (const Item* item : Backpack::instance->getItemListByTypeId(ItemType::Accessory)) {
        entries_.emplace_back(item);
    }
    if (entries_.empty()) {
        PLabel& none = addLabel(scroll, "暂无宝具！", 40, scroll.innerSize().center());
        none.setTextColor(kBlack);
        return;
    }
    Node& cells = scroll.add<Node>();
    areas_ = &scroll.add<Node>();
    grid_.bind(scroll, areas_.get());
    // Must come before the cells are placed: it sets the content height from which position()
    // counts down.
    grid_.resize(static_cast<int>(entries_.size()));
    for (int index = 0; index < grid_.count(); ++index) {
        const Ref<AccessoryItem> cell = AccessoryItem::create();
        cell->setData(*entries_[index].get());
        cell->setPosition(grid_.position(index));
        cell->setScale(kCellScale);
        cells.addChild(cell);
        cells_.push_back(cell);
    }
}

void SlectAccessoryView::pick(int index) {
    CharacterCard* card = CharacterSystem::instance->getById(cardId_);
    if (!card || index < 0 || index >= std::ssize(entries_)) {
        return;
    }
    // A stack that has gone since the grid was built is not put on; the pop-up closes all the same.
    if (Item* item = entries_[index].get()) {
        card->equipAccessory(item);
    }
    // Posted after the equip, so that a listener that reads the card finds the new accessory on
    // it.
    postEvent(GameCustomEvent::UPDATE_CARD_ACCESSORY_VIEW);
    postEvent(GameCustomEvent::UPDATE_SQUAD_ACCESSORY_VIEW);
    UIViewMgr::getInstance()->hideView(UINAME::SlectAccessory, true);
}

}  // namespace kyv
