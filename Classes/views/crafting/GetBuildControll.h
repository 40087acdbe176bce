#pragma once

#include "foundation/Common.h"

namespace kyv {

/// Keeps the HUD's red point for finished jobs. Main thread.
class GetBuildControll {
public:
    static GetBuildControll* getInstance();
    /// It holds nothing to forget.
    static void clear() {}

    void update(float) {}
    void updateRedPoint();
};

}  // namespace kyv
