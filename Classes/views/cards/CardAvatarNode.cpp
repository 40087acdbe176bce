/*
 * Draws one card's cell from pictures chosen by rarity and selection, and keeps the card's id and
 * its new mark readable from outside.
 */
#include "views/cards/CardAvatarNode.h"

#include <fmt/format.h>

#include "systems/cards/CharacterCard.h"
#include "views/common/RoundPortrait.h"

namespace kyv {
namespace {
constexpr float kPortraitRadius = 58;
constexpr float kPortraitScale = 0.7f;
}  // namespace

Ref<CardAvatarNode> CardAvatarNode::create() { return createNode<CardAvatarNode>("game/vudize/cardAvatarNode.csb"); }

void CardAvatarNode::setData(const CharacterCard& card, bool fresh) {
    auto& frame = widget<ui::Image>("rarity");
    frame.setPicture(fmt::format("ui/newCardView/rarity{}.png", card.rarity));
    showRoundPortrait(frame, card.avatarFrame, kPortraitRadius, kPortraitScale);
    isNew = fresh;
    setShown("new", fresh);
    shownCardId = card.id;
}

void CardAvatarNode::resetBg(bool selected) {
    setPicture("frame", selected ? "ui/newCardView/selectFrame.png" : "ui/newCardView/noSelectFrame.png");
}

// The argument runs against that of setData: true there shows the mark, while true here hides it
// and clears isNew.
void CardAvatarNode::setNew(bool seen) {
    isNew = !seen;
    setShown("new", isNew);
}

}  // namespace kyv
