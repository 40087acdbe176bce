#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

/// Volumes and log-out. Main thread.
class SetView : public BaseView {
public:
    static Ref<SetView> create();
};

}  // namespace kyv
