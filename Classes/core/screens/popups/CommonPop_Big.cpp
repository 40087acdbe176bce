/*
 * Extends ChoicePopup with text, a caption and a title, and lists a mine's ores when
 * MINE_REWARD_CALLBACK arrives. The base starts with its buttons hidden, so setContent has to
 * choose which of them show. setReward takes the ids from MineSystemController, follows each rock
 * to its ore and sets icon and name side by side, row by row.
 */
#include "core/screens/popups/CommonPop_Big.h"

#include <algorithm>

#include "foundation/labels/PLabel.h"
#include "foundation/ui/Placing.h"
#include "systems/items/ItemProvider.h"
#include "world/mines/MineSystemController.h"

namespace kyv {

Ref<CommonPop_Big> CommonPop_Big::create() { return createView<CommonPop_Big>("game/commonPop/commonPop_small.csb"); }

void CommonPop_Big::bindEvents() {
    // The base binds the buttons and the background, which would not respond without this call.
    ChoicePopup::bindEvents();
    addEvent(GameCustomEvent::MINE_REWARD_CALLBACK, [this] { setReward(); });
}

void CommonPop_Big::setContent(const std::string& text, const std::string& buttonCaption, int buttonMode,
                               bool alignLeft) {
    // Mode 1 is the only one that uses the caption; with 0 or 2 it is ignored.
    if (buttonMode == 0 || buttonMode == 2) {
        showTwoButtons(buttonMode == 2);
    } else if (buttonMode == 1) {
        setShown("oneBtn", true);
        setText("btnText", buttonCaption);
    }
    ui::Text& words = widget<ui::Text>("text_word");
    if (alignLeft) {
        words.setAlignment(HAlign::Left, VAlign::Center);
    }
    words.setString(text + "        ");
    words.setX(words.x() - 5);
}

void CommonPop_Big::setTitle(const std::string& text) { addLabel(*this, text, 36, {950, 700}); }

void CommonPop_Big::setReward() {
    constexpr std::size_t kOreValue = 4;
    constexpr float kRowEnd = 700;
    constexpr float kRowHeight = 65;
    constexpr float kNameOffset = 60;
    constexpr float kGap = 24;
    ui::Widget& panel = widget("bg");
    const PLabel& heading = addLabel(panel, "产出矿石: ", 28, {90, 270}, kLeftMiddle);
    // Later rows start here too, so they line up under the first ore and not under the heading.
    const float rowStart = heading.x() + heading.size().width;
    Vec2 next{rowStart, heading.y()};
    for (const int rockId : MineSystemController::getInstance()->rewardIds) {
        // A zero fills the list out; it is no rock.
        if (rockId == 0) {
            continue;
        }
        // Two lookups: the id leads to a rock, and the rock's value at index 4 is the id of its
        // ore. The size is tested before that value is read, and a failure at either step skips
        // this entry alone.
        const Item* rock = ItemProvider::instance->getTemplate(rockId);
        const Item* ore = rock && rock->values.size() > kOreValue
                              ? ItemProvider::instance->getTemplate(rock->value(kOreValue))
                              : nullptr;
        if (!ore) {
            log::warning("the mine's reward {} names no ore", rockId);
            continue;
        }
        // Made without a place at first, because the icon's and the name's widths decide which row
        // they go in.
        Sprite& icon = addAt<Sprite>(panel, {}, kLeftMiddle, fmt::format("item_{}", ore->itemId));
        icon.setScale(0.3f);
        PLabel& name = addLabel(panel, ore->name, 28, {}, kLeftMiddle);
        // The name stands further right than the small icon is wide, so the next ore starts past the name's end, with
        // a gap that keeps each name with its own icon.
        const float width = std::max(icon.boundingBox().width, kNameOffset) + name.size().width + kGap;
        // With rows starting at x 220, an entry 150 wide at x 560 would end at 710, past 700, so
        // it moves to x 220 and 65 lower. Icon and name are placed after this test and so stay in
        // the same row.
        if (next.x + width > kRowEnd) {
            next = {rowStart, next.y - kRowHeight};
        }
        icon.setPosition(next);
        name.setPosition(next + Vec2{kNameOffset, 0});
        next.x += width;
    }
}

}  // namespace kyv
