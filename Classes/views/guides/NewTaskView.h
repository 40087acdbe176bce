#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

struct Mission;

/// The task journal. Main thread.
class NewTaskView : public BaseView {
public:
    /// Tab 999 is the one that holds `mission`.
    void showAllMission(int tab, Mission* mission);
};

}  // namespace kyv
