#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

class CharacterCard;

/// A cell of the card hub's list: the card's round portrait in its rarity frame, the selection frame and the "new"
/// mark. Its origin is the middle of its top edge. Main thread.
class CardAvatarNode : public BaseView {
public:
    static Ref<CardAvatarNode> create();

    void setData(const CharacterCard& card, bool isNew);
    void resetBg(bool selected);
    /// True once the player has seen the card: the mark goes.
    void setNew(bool seen);

    bool isNew = false;
    int shownCardId = 1;
};

}  // namespace kyv
