#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

/// An NPC's shop. Main thread.
class NewNpcShopView : public BaseView {
public:
    void initData(int npcId);
};

}  // namespace kyv
