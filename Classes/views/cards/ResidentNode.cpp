/*
 * Fills one room tile in one pass: setData picks the case by room kind, hides the widgets that the
 * case does not use and writes the resident's or the lock's texts. Widgets are hidden here and not
 * shown again, so setData counts on a node still in the state the scene gave it.
 */
#include "views/cards/ResidentNode.h"

#include "systems/cards/CharacterCard.h"
#include "views/common/RoundPortrait.h"

namespace kyv {
namespace {
constexpr float kPortraitRadius = 40;
constexpr float kPortraitScale = 0.45f;
}  // namespace

Ref<ResidentNode> ResidentNode::create() { return createNode<ResidentNode>("game/vudize/tenantAvatarNode.csb"); }

void ResidentNode::initUI() { widget<ui::Text>("nameT").setOutline(kWhite, 2); }

void ResidentNode::setData(ResidentType type, const CharacterCard* card, int unlockLevel) {
    switch (type) {
        case RoomKind::FREE:
            setShown("nameT", false);
            setShown("unavailable", false);
            break;
        case RoomKind::CARD: {
            setShown("unavailable", false);
            setShown("addImg", false);
            // A card room without card data keeps the scene's own frame and name.
            if (!card) {
                break;
            }
            auto& frame = widget<ui::Image>("frame");
            frame.setPicture(fmt::format("ui/newCardView/hRarity{}.png", card->rarity));
            showRoundPortrait(frame, card->avatarFrame, kPortraitRadius, kPortraitScale);
            setText("nameT", card->name);
            break;
        }
        case RoomKind::LOCKED:
            setShown("card", false);
            // Level 5 gives "5级解锁".
            setText("lockT", fmt::format("{}级解锁", unlockLevel));
            break;
        case RoomKind::NPC: break;
    }
}

}  // namespace kyv
