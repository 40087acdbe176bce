#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

/// The developer panel. Main thread.
class DebugLayer : public BaseView {
public:
    static Ref<DebugLayer> create();
};

}  // namespace kyv
