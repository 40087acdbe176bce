// The level-up mode of the accessory view: materials from the backpack, a preview of where they lead, and the feed.

#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "foundation/events/EventNames.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/Placing.h"
#include "systems/cards/AccessoriesManager.h"
#include "views/cards/AccessoryItem.h"
#include "views/cards/AccessoryView.h"
#include "views/common/Progress.h"

namespace kyv {
namespace {

constexpr Color kPreviewColor{144, 164, 169};

TextStyle previewStyle(Color color) { return {.fontFile = std::string(kGameFont), .fontSize = 20, .color = color}; }

}  // namespace

// Lists the backpack's accessories and upgrade stones as materials. The accessory being raised is
// taken out, so that it cannot be fed to itself; when it is worn, the search finds nothing to
// remove.
void AccessoryView::initUpgrade() {
    clearScroll();
    setShown("promptT", false);
    setShown("diamond", false);
    std::vector<Item*> list =
        Backpack::instance->getItemListByTypeIdMulti({ItemType::Accessory, ItemType::UpgradeStone});
    if (const auto own = std::ranges::find(list, currentItem()); own != list.end()) {
        list.erase(own);
    }
    materialGrid_.resize(static_cast<int>(list.size()));
    for (int index = 0; index < std::ssize(list); ++index) {
        const Ref<AccessoryItem> cell = AccessoryItem::create();
        cell->setItemData(*list[index]);
        cell->setPosition(materialGrid_.position(index));
        cellLayer_->addChild(cell);
        cells_.push_back(cell);
    }
    if (!list.empty()) {
        upDatePreLoading();
    }
}

// Toggles one material. `chosen_` holds the same cell objects as `cells_`, so identity tells
// whether a cell is chosen.
void AccessoryView::touchMaterial(int index) {
    // The cells stand for stacks that a feed has used up until its reply rebuilds them.
    if (feeding_ || index < 0 || index >= std::ssize(cells_)) {
        return;
    }
    const Ref<AccessoryItem>& cell = cells_[index];
    if (const auto at = std::ranges::find(chosen_, cell); at != chosen_.end()) {
        chosen_.erase(at);
        cell->resetBg(false);
        cell->showChosen(false);
    } else {
        chosen_.push_back(cell);
        cell->resetBg(true);
        cell->showChosen(true);
    }
    upDatePreLoading();
}

// Two cells of 100 experience × 3 and 50 × 2 give 400.
int AccessoryView::chosenExp() const {
    int sum = 0;
    for (const Ref<AccessoryItem>& cell : chosen_) {
        sum += cell->expPerUnit * cell->amount;
    }
    return sum;
}

// Recomputes the whole preview from `chosen_`, so every change of a choice or an amount has to end
// here. It also decides what the commit button shows and does.
void AccessoryView::upDatePreLoading() {
    const Accessory* accessory = currentAccessory();
    if (!accessory || !current_) {
        return;
    }
    setShown("loading", false);
    setShown("preLoading", true);
    const int sum = chosenExp();
    const bool chosen = !chosen_.empty();
    if (!chosen) {
        // Puts back the real level, experience and bonuses, removes the preview text and swaps the
        // two bars back, so it must run after the two bar switches above.
        setCurrentItem(*current_);
    } else {
        setShown("levelT", false);
    }
    const int reach = accessory->addExpLevel(sum + accessory->exp);
    const int cap = levelCapOf(*accessory, accessory->skillLevel).value_or(kTopLevel);
    // The walk of the bars ends in the last bar without a level more, so what overflows the top level's bar still
    // reads as that level; it passes a cap there all the same.
    Accessory reached = *accessory;
    reached.level = reach;
    const bool spills = accessory->previewLevel(sum + accessory->exp).size != reached.expMax();
    const bool beyondCap = reach > cap || (reach == cap && spills);
    if (beyondCap) {
        MsgMgr::getInstance()->showMsg("超出等级上限。");
    }
    const int shown = beyondCap ? cap : reach;
    // One past the cap marks an overshoot, which `addOne` and `fillUp` test for. With a cap of 20,
    // a reach of 23 shows 20 and stores 21, while a reach of 18 shows and stores 18.
    previewLevel_ = beyondCap ? cap + 1 : reach;
    levelCap_ = cap;
    if (chosen) {
        showPreviewBar(*accessory, sum, beyondCap);
        showPreviewLevel(shown, cap);
        fillProperty({accessory->previewBuild(shown), accessory->previewTrade(shown), accessory->previewCraft(shown),
                      accessory->previewStamina(shown)});
    }
    const bool canFeed = chosen && accessory->isUpgradeSkill();
    setPicture("btnImg", canFeed ? "ui/newCardView/greenBtn.png" : "ui/newCardView/greyBtn.png");
    commit_ = [this, chosen] {
        // The record is looked up at the press, since it may have changed after this preview was
        // drawn.
        const Accessory* fed = currentAccessory();
        if (chosen && fed && fed->isUpgradeSkill()) {
            upgradeAccesscoryLevel();
        }
    };
}

// Uses `levelCap_`, so the caller sets that first. Beyond the cap the bar reads full with the size
// asked for one level below it, 19 for a cap of 20, and `previewExp_` keeps its last value.
void AccessoryView::showPreviewBar(const Accessory& accessory, int sum, bool beyondCap) {
    auto& bar = widget<ui::LoadingBar>("preLoading");
    if (beyondCap) {
        const int full = AccessoriesManager::instance->getExpByAccessoryLevel(levelCap_ - 1);
        bar.setPercent(100);
        setText("expT", fmt::format("{}/{}", full, full));
        return;
    }
    const Accessory::Bar preview = accessory.previewLevel(sum + accessory.exp);
    previewExp_ = preview.exp;
    bar.setPercent(percentOf(preview.exp, preview.size));
    setText("expT", fmt::format("{}/{}", preview.exp, preview.size));
}

void AccessoryView::showPreviewLevel(int shown, int cap) {
    auto* text = childByTag<ui::RichText>(kPreviewTag);
    if (!text) {
        // The text is a child of the view, so the place of `levelT` is converted through world
        // coordinates. It is created once and refilled until `setCurrentItem` removes it.
        text =
            &addAt<ui::RichText>(*this, toLocal(widget("levelT").toWorld(widget("levelT").size().center())), kCenter);
        text->setTag(kPreviewTag);
    }
    text->clearRuns();
    text->addRun(fmt::format("{}级/", shown), previewStyle(kPreviewColor));
    text->addRun(fmt::format("{}级", cap), previewStyle(kBlack));
}

void AccessoryView::addOne(AccessoryItem& cell) {
    const Item* stack = cell.stack();
    if (feeding_ || previewLevel_ > levelCap_ || !stack) {
        return;
    }
    cell.setAmount(std::min(cell.amount + 1, stack->amount));
    upDatePreLoading();
}

// Stops at 1, since dropping a material altogether is done by touching its cell. There is no test
// against the cap here: reducing is the way back from an overshoot.
void AccessoryView::reduceOne(AccessoryItem& cell) {
    if (feeding_) {
        return;
    }
    cell.setAmount(std::max(cell.amount - 1, 1));
    upDatePreLoading();
}

void AccessoryView::fillUp(AccessoryItem& cell) {
    const Item* stack = cell.stack();
    const Accessory* accessory = currentAccessory();
    if (feeding_ || previewLevel_ > levelCap_ || !stack || !accessory) {
        return;
    }
    // -1 means that no preview bar has been computed yet, so the count starts from the accessory's
    // own experience.
    const int base = previewExp_ == -1 ? accessory->exp : previewExp_;
    const int more = AccessoriesManager::instance->calculateAmount(cell.expPerUnit, base, previewLevel_, levelCap_);
    // The preview already counts the present amount, so `more` is added to it. An amount of 2 with
    // 5 more on a stack of 6 ends at 6.
    cell.setAmount(std::min(cell.amount + more, stack->amount));
    upDatePreLoading();
}

void AccessoryView::upgradeAccesscoryLevel() {
    // One feed at a time: until its reply the chosen stacks may be used up.
    if (chosen_.empty() || feeding_) {
        return;
    }
    std::map<int, int> amountsBySlot;
    for (const Ref<AccessoryItem>& cell : chosen_) {
        if (const Item* stack = cell->stack()) {
            // A stack may have shrunk since the amount was set, so it is clipped again; stacks
            // that are gone are left out.
            amountsBySlot[cell->slot()] = std::min(cell->amount, stack->amount);
        }
    }
    if (amountsBySlot.empty()) {
        return;
    }
    // Set before the call: if the reply came within it, setting the flag afterwards would undo the
    // reset and leave the materials locked.
    feeding_ = true;
    AccessoriesManager::instance->upgradeSkillAccessory(accessoryId_, amountsBySlot);
}

void AccessoryView::refreshLevelUp() {
    if (!modeChosen_ || !levelUpMode_) {
        return;
    }
    feeding_ = false;
    // The old choices point to cells that `initUpgrade` is about to replace, and its preview would
    // still count them.
    chosen_.clear();
    setShown("preLoading", false);
    initUpgrade();
    if (const Accessory* accessory = currentAccessory()) {
        upDateCurrAccessory(*accessory);
    }
}

}  // namespace kyv
