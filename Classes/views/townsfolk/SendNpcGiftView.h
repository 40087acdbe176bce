#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

/// Picks a gift for an NPC. Main thread.
class SendNpcGiftView : public BaseView {
public:
    void initData(int npcId);
};

}  // namespace kyv
