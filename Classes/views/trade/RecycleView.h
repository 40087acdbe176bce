#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

/// The recycle bin. Main thread.
class RecycleView : public BaseView {
public:
    void initData();
};

}  // namespace kyv
