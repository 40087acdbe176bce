#pragma once

#include "core/screens/popups/CommonPop_Big.h"

namespace kyv {

/// The game's notice: a title, a text, one or two buttons and, for a mine layer, the ores that it yields. A button
/// runs what the opener handed over and closes the notice; a tap beside it only closes it. Main thread.
class MineCommonView : public CommonPop_Big {
public:
    MineCommonView() : CommonPop_Big(UINAME::MineCommon) {}
    static Ref<MineCommonView> create();

    /// Also moves the single button down, under the list.
    void setReward() override;
};

}  // namespace kyv
