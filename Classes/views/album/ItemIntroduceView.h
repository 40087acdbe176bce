#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

/// An item's icon, name and description. Main thread.
class ItemIntroduceView : public BaseView {
public:
    void setData(int itemId);
};

}  // namespace kyv
