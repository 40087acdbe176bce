/*
 * Fills one squad slot from a card, or shows it as empty. setData may run again on the same node,
 * so the leave mark and the figure of the card before are removed before new ones are added. The
 * figure is a clipped skeleton when the card has one and a still picture otherwise. Tags on the
 * clip and the skeleton let setAnimation find them later without a stored pointer.
 */
#include "views/cards/SquadCardNode.h"

#include "engine/animation/Skeleton.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Layout.h"
#include "foundation/ui/Placing.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/cards/SpinePosDataProvider.h"
#include "views/common/CardFigure.h"
#include "views/common/Progress.h"
#include "views/common/RoundPortrait.h"

namespace kyv {
namespace {

constexpr int kFigureTag = 1;
constexpr float kAvatarRadius = 65;
constexpr float kAvatarScale = 0.8f;
constexpr Size kFigureClip{780, 850};
constexpr Vec2 kFigureClipAt{0, -220};
constexpr float kFigureX = 395;
// The picture's figure stands right of and above the picture's middle; this puts its feet where a skeleton's stand,
// low in the slot, so that its head stays below the portrait and the stamina bar.
constexpr Vec2 kPictureAt{-220, -690};
constexpr float kPictureScale = 0.85f;
constexpr Vec2 kLeaveAt{100, 400};
constexpr float kHighlightScale = 1.1f;
constexpr std::string_view kLeaveMark = "leaveMark";

struct Badge {
    const char* picture;
    const char* caption;
};
constexpr Badge kControlled{"ui/newSquad/blueWork.png", "控"};
constexpr Badge kResting{"ui/newSquad/yellowWork.png", "休"};
constexpr Badge kWorking{"ui/newSquad/redWork.png", "劳"};

bool isCurrent(const CharacterCard& card) {
    const CharacterCard* current = CharacterSystem::instance->getCurrentCard();
    return current && current->id == card.id;
}

/// The portrait's feet by its position record: half the distance between its anchors 1 and 3 below the panel's edge.
float figureY(int cardId) {
    // A card without a position record stands at 0, and an anchor missing from its record counts
    // as 0.
    const SpinePosData* place = SpinePosDataProvider::instance->getPosData(SpineType::Card, cardId);
    if (!place) {
        return 0;
    }
    const auto anchor = [place](int key) {
        const auto found = place->anchors.find(key);
        return found == place->anchors.end() ? 0.0f : found->second;
    };
    // With anchor 1 at 600 and anchor 3 at 200 the result is -(600 - 200) / 2 = -200, so the feet
    // fall below the clip's lower edge and are cut off.
    return -(anchor(1) - anchor(3)) / 2;
}

}  // namespace

Ref<SquadCardNode> SquadCardNode::create() { return createNode<SquadCardNode>("game/squad/squadCardNode.csb"); }

void SquadCardNode::initUI() { setShown("current", false); }

void SquadCardNode::setData(SquadCardType type, const CharacterCard* card) {
    // A null card makes the slot empty whatever the type says. An empty slot only hides its card
    // part; the old texts and figure stay in it until the next card.
    const bool filled = type != SquadCardType::Empty && card;
    setShown("None", !filled);
    setShown("Card", filled);
    if (!filled) {
        return;
    }
    setText("cardName", card->name);
    widget<ui::LoadingBar>("loadingBar").setPercent(percentOf(card->sp, card->effectiveSpMax));
    setText("spT", fmt::format("{}/{}", card->sp, card->effectiveSpMax));
    setPicture("cardRarity", fmt::format("ui/newSquad/cardR{}.png", card->rarity));
    showBadge(*card);
    Node& avatar = widget<Node>("avatar");
    showRoundPortrait(avatar, card->avatarFrame, kAvatarRadius, kAvatarScale);
    Node& look = widget<Node>("Card");
    // Without this, a slot filled twice would gather marks, or keep one for a card that no longer
    // leaves.
    look.removeChildByName(kLeaveMark);
    if (card->taskKind == CardTaskKind::Sleeping || card->leavesSquad) {
        addAt<Sprite>(look, kLeaveAt, kCenter, "ui/newSquad/leave.png").setName(kLeaveMark);
    }
    showFigure(*card);
}

void SquadCardNode::showBadge(const CharacterCard& card) {
    // The order decides: the current card shows its own badge even while busy, an idle card shows
    // none, and only then does sleeping differ from other work.
    const Badge* badge = isCurrent(card)                           ? &kControlled
                         : !card.isBusy()                          ? nullptr
                         : card.taskKind == CardTaskKind::Sleeping ? &kResting
                                                                   : &kWorking;
    setShown("current", badge != nullptr);
    if (badge) {
        setPicture("current", badge->picture);
        setText("workName", badge->caption);
    }
}

void SquadCardNode::showFigure(const CharacterCard& card) {
    Node& holder = widget<Node>("cardspine");
    holder.removeAllChildren();
    // Starts unlooped at scale 1, the same state that setAnimation(false) goes back to.
    if (const Ref<Skeleton> skeleton = makeCardSkeleton(card.id, 1, false)) {
        ui::Layout& clip = addAt<ui::Layout>(holder, kFigureClipAt, {0.5f, 0}, kFigureClip);
        clip.setClipping(true);
        // The clip and the skeleton can share a tag because each is looked up among the children
        // of a different parent.
        clip.setTag(kFigureTag);
        // A skeleton stands on its own origin, which is where the anchor (0.5, 0) of its box would be.
        skeleton->setPosition({kFigureX, figureY(card.id)});
        skeleton->setTag(kFigureTag);
        clip.addChild(skeleton);
        return;
    }
    // The picture gets no tag, so setAnimation finds no figure and leaves the slot alone.
    addAt<Sprite>(holder, kPictureAt, {0.5f, 0}, cardPicture(card.id)).setScale(kPictureScale);
}

void SquadCardNode::setAnimation(bool on) {
    const Node* clip = widget<Node>("cardspine").childByTag(kFigureTag);
    auto* skeleton = clip ? clip->childByTag<Skeleton>(kFigureTag) : nullptr;
    if (!skeleton) {
        return;
    }
    if (skeleton->hasAnimation("idle")) {
        // Switching off does not stop the figure: "idle" is played once more without looping.
        skeleton->play("idle", on);
    }
    skeleton->setScale(on ? kHighlightScale : 1);
}

}  // namespace kyv
