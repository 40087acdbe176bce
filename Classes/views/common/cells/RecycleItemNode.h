#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

class Item;

/// A backpack item in the grid of a shop, a market or the recycle bin. It hangs from its position and takes no
/// touches. Main thread.
class RecycleItemNode : public BaseView {
public:
    static Ref<RecycleItemNode> create();

    void setBagData(const Item* item);
};

}  // namespace kyv
