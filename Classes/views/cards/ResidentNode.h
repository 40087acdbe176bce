#pragma once

#include "foundation/ui/BaseView.h"
#include "world/objects/buildings/House.h"

namespace kyv {

class CharacterCard;

/// A room's state, as the house screens show it.
using ResidentType = RoomKind;

/// One room of a house or of the hotel, with its resident. Main thread.
class ResidentNode : public BaseView {
public:
    static Ref<ResidentNode> create();

    /// `unlockLevel` is shown on a locked room only. A room of townsfolk stays as the scene lays it out.
    void setData(ResidentType type, const CharacterCard* card, int unlockLevel);

protected:
    void initUI() override;
};

}  // namespace kyv
