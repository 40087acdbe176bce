#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

/// Asks before a squad is broken up. Its scene asks the question; "btn_no" breaks the squad up and "btn_yes" keeps
/// it, as the question is worded. Main thread.
class DelSquadView : public BaseView {
public:
    static Ref<DelSquadView> create();

    /// Breaks up the squad at `pendingDeleteIndex`, keeps the active one active, and shows it on the squad screen.
    void delSquadCallBack();

    /// Written by the squad screen once it has opened this.
    int pendingDeleteIndex = -1;

protected:
    void initUI() override;
    void bindEvents() override;
};

}  // namespace kyv
