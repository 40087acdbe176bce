#pragma once

#include "foundation/ui/BaseView.h"
#include "views/common/KeptItem.h"

namespace kyv {

class Accessory;

/// One accessory in a grid: as an accessory to pick or to wear (`setData`), or as a material to feed to one
/// (`setItemData`), with its chosen amount. It remembers the stack by its slot and looks it up at use, since the
/// backpack may have been rebuilt or the stack used up meanwhile. Main thread.
class AccessoryItem : public BaseView {
public:
    static Ref<AccessoryItem> create();

    /// A worn accessory's `item` is its wearer's.
    void setData(const Item& item);
    void setItemData(const Item& item);
    /// The frame of a chosen or an unchosen material.
    void resetBg(bool selected);
    /// Shows or hides what a chosen material shows: its amount and its buttons.
    void showChosen(bool chosen);
    void setAmount(int value);

    /// The stack now, or null when it is gone.
    Item* stack() const { return kept_.get(); }
    int slot() const { return kept_.slot(); }

    int expPerUnit = 0;
    int amount = 1;
    bool isMaterial = false;

protected:
    void initUI() override;
    void bindEvents() override;

private:
    void showPicture(const Item& item, std::string_view frame);
    void showWearer(const Item& item);

    KeptItem kept_;
};

/// The frame of a cell for that item: by quality, unless the item is on one of the tables' lists.
std::string qualityFrameOf(int itemId, std::string_view byQuality);
/// The owned record of an accessory item, or null while its registration has not come back.
Accessory* accessoryOf(const Item& item);

}  // namespace kyv
