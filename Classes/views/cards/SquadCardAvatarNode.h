#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

class CharacterCard;

enum class SquadAvatarType { Unselected = 0, Selected = 1, Numbered = 2, Masked = 3, Working = 4 };

/// A card's round portrait in its rarity frame, centred on the node's origin. Main thread.
class SquadCardAvatarNode : public BaseView {
public:
    static Ref<SquadCardAvatarNode> create();

    /// `index` counts from 0. Badges that were shown earlier stay.
    void setData(SquadAvatarType type, int index, int cardId);
    /// Dimmed, with a badge, while the card sleeps.
    void setSleepData(int cardId);
    /// Changes only the selection frame.
    void resetBg(SquadAvatarType type);
    /// Changes frame, number and dimming, but not the portrait.
    void resetSelectBg(SquadAvatarType type, int index);

    int orderIndex = -1;
    int avatarCardId = -1;

protected:
    void initUI() override;

private:
    /// Null, and nothing changes, when the player has no such card.
    const CharacterCard* showCard(int cardId);
    void showLook(SquadAvatarType type, int index);
};

}  // namespace kyv
