#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

/// The player's squads. Main thread.
class NewSquadView : public BaseView {
public:
    void initData();
};

}  // namespace kyv
