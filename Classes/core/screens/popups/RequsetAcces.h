#pragma once

#include "core/screens/popups/CommonPop_Small.h"

namespace kyv {

/// The small confirmation on a scene of its own. No view id opens it. Main thread.
class RequsetAcces : public CommonPop_Small {
public:
    static Ref<RequsetAcces> create() { return createView<RequsetAcces>("game/commonPop/RequsetAcces.csb"); }
};

}  // namespace kyv
