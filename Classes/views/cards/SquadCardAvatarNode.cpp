/*
 * Shows a card as a round portrait and lays a look over it: a frame, a number, dimming or a badge.
 * The setters load the portrait first and go on to the look only when the card was found. The
 * look's steps only switch parts on, so a change of look has to hide the old ones first.
 */
#include "views/cards/SquadCardAvatarNode.h"

#include "systems/cards/CharacterSystem.h"
#include "views/common/RoundPortrait.h"

namespace kyv {
namespace {
constexpr float kPortraitRadius = 59;
constexpr float kPortraitScale = 0.7f;
}  // namespace

Ref<SquadCardAvatarNode> SquadCardAvatarNode::create() {
    return createNode<SquadCardAvatarNode>("game/squad/cardAvatarNode.csb");
}

void SquadCardAvatarNode::initUI() {
    setShown("mask", false);
    setShown("number", false);
}

const CharacterCard* SquadCardAvatarNode::showCard(int cardId) {
    const CharacterCard* card = CharacterSystem::instance->getById(cardId);
    if (!card) {
        return nullptr;
    }
    avatarCardId = cardId;
    ui::Image& frame = widget<ui::Image>("rarity");
    frame.setPicture(fmt::format("ui/newSquad/cardRarity{}.png", card->rarity));
    showRoundPortrait(frame, card->avatarFrame, kPortraitRadius, kPortraitScale);
    return card;
}

void SquadCardAvatarNode::showLook(SquadAvatarType type, int index) {
    using enum SquadAvatarType;
    // A numbered portrait shares the selected frame; masked and working ones take the unselected
    // one.
    resetBg(type == Selected || type == Numbered ? Selected : Unselected);
    if (type == Numbered) {
        // Kept from 0 but shown from 1: index 0 reads "1". Other looks leave the stored order as
        // it was.
        orderIndex = index;
        setText("numberT", std::to_string(index + 1));
        setShown("number", true);
    }
    if (type == Masked || type == Working) {
        setShown("mask", true);
    }
    if (type == Working) {
        setShown("working", true);
    }
}

void SquadCardAvatarNode::setData(SquadAvatarType type, int index, int cardId) {
    if (showCard(cardId)) {
        showLook(type, index);
    }
}

void SquadCardAvatarNode::setSleepData(int cardId) {
    if (const CharacterCard* card = showCard(cardId)) {
        setShown("mask", card->taskKind == CardTaskKind::Sleeping);
        setShown("sleep", card->taskKind == CardTaskKind::Sleeping);
    }
}

void SquadCardAvatarNode::resetBg(SquadAvatarType type) {
    setPicture("bg", type == SquadAvatarType::Unselected ? "ui/newSquad/noSelect.png" : "ui/newSquad/Select.png");
}

void SquadCardAvatarNode::resetSelectBg(SquadAvatarType type, int index) {
    // A request for the working look changes nothing here. For the others, initUI hides the mask
    // and number that showLook would otherwise leave on.
    if (type != SquadAvatarType::Working) {
        initUI();
        showLook(type, index);
    }
}

}  // namespace kyv
