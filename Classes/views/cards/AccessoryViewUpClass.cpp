// The class-up mode of the accessory view: what the next class gives, and the copy that it uses up.

#include "engine/ui/Text.h"
#include "foundation/ui/Placing.h"
#include "systems/cards/AccessoriesManager.h"
#include "views/cards/AccessoryView.h"

namespace kyv {
namespace {

// Classes run from 1 to this one, which has no next class to offer.
constexpr int kTopClass = 3;
constexpr int kRequirementTag = 2;
constexpr int kCopyTag = 3;
constexpr Color kCopyNameColor{144, 164, 169};

TextStyle requirementStyle(Color color, float outline) {
    return {.fontFile = std::string(kGameFont), .fontSize = 24, .color = color, .outlineWidth = outline};
}

}  // namespace

// Runs on entering the mode and again after each class-up, so it first removes the tagged nodes
// that the last run added; they would pile up otherwise.
void AccessoryView::initUpClass() {
    const Accessory* accessory = currentAccessory();
    if (!accessory) {
        return;
    }
    clearScroll();
    Node& panel = widget<Node>("upClass");
    panel.removeChildByTag(kRequirementTag);
    panel.removeChildByTag(kCopyTag);
    for (const char* name : {"promptT", "diamond", "btnNode"}) {
        setShown(name, true);
    }
    const std::optional<int> gain = showClassUpText(*accessory);
    auto& requirement = addAt<ui::RichText>(panel, widget("context").position() - Vec2{0, 30}, Vec2{0, 1});
    requirement.setTag(kRequirementTag);
    requirement.addRun("2.宝物升阶需要消耗一个的同阶段的", requirementStyle(kBlack, 0));
    requirement.addRun("同一类珍宝", requirementStyle(kCopyNameColor, 1));

    // Each candidate's key is a backpack slot. The first candidate is the copy that gets used up.
    const auto candidates = AccessoriesManager::instance->getAccessoryListBySameSkillLevel(
        accessory->skillLevel, accessory->itemId, accessory->id);
    if (candidates.empty()) {
        setPicture("btnImg", "ui/newCardView/greyBtn.png");
    }
    const bool ready = gain && !candidates.empty();
    setShown("itemNameT", ready);
    setShown("maxNode", ready);
    if (ready) {
        showClassUpCopy(*accessory, *gain);
    }
    // The copy is kept by its slot and what it held, so that a stack used up or moved meanwhile sends nothing.
    const KeptItem copy(ready ? Backpack::instance->at(candidates.begin()->first) : nullptr);
    // Replaces the last run's action. The slot is fixed now, while `accessoryId_` is read at the
    // press; when not ready, the press sends nothing.
    commit_ = [this, ready, copy] {
        if (ready && copy.get()) {
            AccessoriesManager::instance->upgradeAccessory(accessoryId_, copy.slot());
        }
    };
}

// With limits of 20, 40 and 60, class 1 writes 20 to 40 and returns 20, and class 3 writes the
// final limit and returns none. A missing limit leaves the text blank and also returns none, which
// keeps the commit from sending.
std::optional<int> AccessoryView::showClassUpText(const Accessory& accessory) {
    const int skillLevel = accessory.skillLevel;
    if (skillLevel >= kTopClass) {
        const std::optional<int> top = levelCapOf(accessory, kTopClass);
        setText("context", top ? fmt::format("1.已到达最高等级上限{}级", *top) : "");
        return std::nullopt;
    }
    const std::optional<int> now = levelCapOf(accessory, skillLevel);
    // Asked only when the current limit exists, so an accessory without one logs a single warning,
    // not two.
    const std::optional<int> next = now ? levelCapOf(accessory, skillLevel + 1) : std::nullopt;
    if (!now || !next) {
        setText("context", "");
        return std::nullopt;
    }
    setText("context", fmt::format("1.升阶后等级上限提升{}—>{}级", *now, *next));
    return *next - *now;
}

// Called only when a copy and a next class both exist. `initUpClass` has already removed the
// previous copy's picture.
void AccessoryView::showClassUpCopy(const Accessory& accessory, int gain) {
    setText("itemNameT", fmt::format("{}×1", accessory.name));
    Node& panel = widget<Node>("upClass");
    addAt<ui::Image>(panel, widget("itemNameT").position() + Vec2{0, 20}, Vec2{0.5f, 0},
                     fmt::format("item_{}", accessory.itemId))
        .setTag(kCopyTag);
    setText("maxT", fmt::format("+{}", gain));
}

void AccessoryView::refreshClassUp() {
    if (!modeChosen_ || levelUpMode_) {
        return;
    }
    initUpClass();
    // The record is looked up again, so the level and its new cap are drawn from what it holds
    // after the change.
    if (const Accessory* accessory = currentAccessory()) {
        upDateCurrAccessory(*accessory);
    }
}

}  // namespace kyv
