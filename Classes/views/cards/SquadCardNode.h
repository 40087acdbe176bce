#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

class CharacterCard;

/// What a slot of a squad holds.
enum class SquadCardType { Empty = 0, Card = 1 };

/// One slot of a squad on the squad screen: the card's figure, name, stamina and what it is doing, or an empty
/// place. Main thread.
class SquadCardNode : public BaseView {
public:
    static Ref<SquadCardNode> create();

    void setData(SquadCardType type, const CharacterCard* card);
    /// The highlighted slot's figure loops larger. A slot without a skeleton stays as it is.
    void setAnimation(bool on);

protected:
    void initUI() override;

private:
    void showBadge(const CharacterCard& card);
    void showFigure(const CharacterCard& card);
};

}  // namespace kyv
