#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

/// Shows what a new town level unlocks. Main thread.
class PlayerUpgradeView : public BaseView {
public:
    static Ref<PlayerUpgradeView> create();

    void initData(int level);
};

}  // namespace kyv
