#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

class Item;

/// The amount on a cell of the storage screen. It loads as a screen does, so each rebuild of a grid locks touches for
/// a moment: a double tap does not move the stack that has closed up under the finger. Main thread.
class MutualMarketViewOnItem : public BaseView {
public:
    static Ref<MutualMarketViewOnItem> create();

    void setData(const Item* item);
};

}  // namespace kyv
