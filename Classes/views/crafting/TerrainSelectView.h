#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

/// Picks what to place next. Main thread.
class TerrainSelectView : public BaseView {
public:
    /// 1 outdoor buildings, 2 indoor ones, 3 ground, 4 trees.
    void setData(int kind);
};

}  // namespace kyv
