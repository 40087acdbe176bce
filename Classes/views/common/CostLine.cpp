/*
 * Lays out a price from left to right, each part starting where the one before ended. Widgets are
 * rebuilt only when the number of parts changes; otherwise a call just updates pictures, texts and
 * positions.
 */
#include "views/common/CostLine.h"

#include "core/MainGame.h"
#include "foundation/ui/Placing.h"
#include "systems/items/Backpack.h"
#include "views/common/ItemPictures.h"

namespace kyv {
namespace {

constexpr Color kEnough = Color::hex(0x4a3320);
constexpr Color kTooLittle = Color::hex(0xae4d4d);
constexpr float kIconToFont = 1.4f;
constexpr float kIconGap = 6;
constexpr float kEntryGap = 24;

int owned(int itemId) {
    // Money and jade are counters of the game itself; other ids are counted in the backpack.
    switch (itemId) {
        case kMoneyItemId: return MainGame::instance->money;
        case kJadeItemId: return MainGame::instance->diamond;
        default: return Backpack::instance->getItemAmountByItemId(itemId);
    }
}

}  // namespace

void CostLine::show(const std::vector<ItemAmount>& cost) {
    const float side = fontSize_ * kIconToFont;
    if (entries_.size() != cost.size()) {
        removeAllChildren();
        entries_.resize(cost.size());
        for (auto& [icon, number] : entries_) {
            icon = &addAt<ui::Image>(*this, {}, kLeftMiddle);
            icon->setSize({side, side});
            icon->setKeepsAspect(true);
            number = &addAt<ui::Text>(*this, {}, kLeftMiddle);
            number->setFontSize(fontSize_);
        }
    }
    float right = 0;
    for (std::size_t index = 0; index < cost.size(); ++index) {
        const auto [itemId, needed] = cost[index];
        const auto& [icon, number] = entries_[index];
        const int has = owned(itemId);
        icon->setPicture(iconOf(itemId));
        // At font size 30 an icon is 42 wide and its number starts at 48. If that number is 50
        // wide it ends at 98, and the next icon starts at 122.
        icon->setPosition({index == 0 ? 0 : right + kEntryGap, side / 2});
        // A negative id shows the bare need, but the owned amount still decides the colour.
        number->setString(itemId < 0 ? std::to_string(needed) : fmt::format("{}/{}", has, needed));
        number->setTextColor(has < needed ? kTooLittle : kEnough);
        number->setPosition(icon->position() + Vec2{side + kIconGap, 0});
        right = number->boundingBox().maxX();
    }
    // An empty cost leaves a width of 0 and the height of one icon.
    setSize({right, side});
}

}  // namespace kyv
