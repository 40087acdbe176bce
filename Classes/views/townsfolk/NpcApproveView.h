#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

/// The ten levels of an NPC's favour, the current one drawn larger. Main thread.
class NpcApproveView : public BaseView {
public:
    static constexpr int kLevels = 10;

    static Ref<NpcApproveView> create();

    /// Levels 0 to 9; any other enlarges the last.
    void initData(int level);

protected:
    void initUI() override;
    void bindEvents() override;
};

}  // namespace kyv
