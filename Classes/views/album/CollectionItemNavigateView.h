#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

/// Lists where an item can be found. Main thread.
class CollectionItemNavigateView : public BaseView {
public:
    void initData(int itemId);
};

}  // namespace kyv
