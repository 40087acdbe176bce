/*
 * Keeps two lists of stacks, one for the backpack and one for the bin, and redraws both after a
 * move. A move changes only these lists; the server hears of the bin when recycle sends it as
 * text. The update event rebuilds the backpack list and empties the bin.
 */
#include "views/trade/RecycleView.h"

#include "core/MainGame.h"
#include "engine/ui/ScrollView.h"
#include "foundation/ui/UIViewMgr.h"
#include "net/WSManager.h"
#include "views/common/HangingList.h"

namespace kyv {
namespace {

// An index outside the list is ignored. Erasing shifts the later stacks down, so index 1 of A, B,
// C leaves A, C; the tap handlers hold indices, which is why selectUpdate rebuilds both lists
// after each move.
void moveAcross(std::vector<KeptItem>& from, std::vector<KeptItem>& to, int index) {
    if (index < 0 || index >= std::ssize(from)) {
        return;
    }
    to.push_back(from[index]);
    from.erase(from.begin() + index);
}

}  // namespace

Ref<RecycleView> RecycleView::create() {
    return createView<RecycleView>("game/RecycleBin/RecycleBinView.csb", {"plist/recycleBin.plist"});
}

void RecycleView::initUI() { adaptiveMaskLayer("hidebg"); }

void RecycleView::bindEvents() {
    onRelease("hidebg", [] { UIViewMgr::getInstance()->hideView(UINAME::Recycle); });
    for (const auto& [name, action] :
         {std::pair{"recycle_btn", &RecycleView::recycle}, {"sort_btn", &RecycleView::sort}}) {
        addClickTouchEventListener(&widget(name), [this, action](ui::Widget&, TouchPhase phase) {
            if (phase == TouchPhase::Ended) {
                (this->*action)();
            }
        });
    }
    addEvent(GameCustomEvent::UPDATE_RECYCLE_VIEW, [this] { initData(); });
}

void RecycleView::initData() {
    bin_.clear();
    backpack_.clear();
    for (const Item* item : Backpack::instance->getItemListBySellable()) {
        backpack_.emplace_back(item);
    }
    selectUpdate();
}

void RecycleView::showCounts() {
    // Counts stacks, not items, and leaves out those in the bin: 12 stacks with 2 moved across
    // show "10/99".
    setText("bagamount", fmt::format("{}/{}", backpack_.size(), kShownSlots));
    setText("recycleAmount", fmt::format("{}/∞", bin_.size()));
}

void RecycleView::selectUpdate() {
    showCounts();
    initBackData();
    initRecycleData();
}

void RecycleView::initBackData() {
    showStacks(widget<ui::ScrollView>("bag_scroll"), backpack_, [this](int index) { moveToBin(index); });
}

void RecycleView::initRecycleData() {
    showStacks(widget<ui::ScrollView>("recycle_scroll"), bin_, [this](int index) { moveToBackpack(index); });
}

void RecycleView::moveToBin(int index) {
    moveAcross(backpack_, bin_, index);
    selectUpdate();
}

void RecycleView::moveToBackpack(int index) {
    moveAcross(bin_, backpack_, index);
    selectUpdate();
}

std::string RecycleView::binText() const {
    std::string text;
    for (const KeptItem& kept : bin_) {
        // A stack that is no longer there is skipped. The dash depends on the text so far, not on
        // the position, so skipping the first stack leaves no leading dash.
        if (const Item* stack = kept.get()) {
            text += fmt::format("{}{}:{}", text.empty() ? "" : "-", kept.slot() + 1, stack->amount);
        }
    }
    return text;
}

void RecycleView::recycle() {
    // Asks for nothing, and refuses once the purse has reached the town level's cap.
    if (MainGame::instance->addMoney(0, false, false)) {
        return;
    }
    // The text is also empty when none of the bin's stacks can still be found, and then nothing is
    // sent.
    if (const std::string text = binText(); !text.empty()) {
        WSManager::instance->getRecycleBoxList(text);
    }
}

void RecycleView::sort() { WSManager::instance->getSortBackpack(); }

}  // namespace kyv
