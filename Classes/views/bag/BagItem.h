#pragma once

#include "foundation/ui/BaseView.h"
#include "systems/items/Backpack.h"

namespace kyv {

using BackpackBlockType = Backpack::SlotState;

/// Draws one slot of the backpack screen. It hangs from its position, and can be filled again. Main thread.
class BagItem : public BaseView {
public:
    static Ref<BagItem> create();

    void setData(const Item* item, BackpackBlockType state);
    void setNew(bool seen) { setShown("new", !seen); }
    bool isNew() { return widget("new").isVisible(); }
    /// Null unless the cell shows an item.
    ui::Image* icon() const { return icon_; }

private:
    Ref<ui::Image> icon_;
};

}  // namespace kyv
