#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

struct ShopEntry;

/// An offer on an NPC's shelf. It hangs from its position and takes no touches. Main thread.
class ShopItem : public BaseView {
public:
    static Ref<ShopItem> create();

    void setData(const ShopEntry* entry);
    /// Shows or hides the selection.
    void setBg(bool selected) { setShown("select", selected); }
    /// Shows how many more of the item can be bought today.
    void setAmount(int itemId);

private:
    void showName(const std::string& name, bool isPaper);
};

}  // namespace kyv
