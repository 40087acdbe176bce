#pragma once

#include "systems/items/Backpack.h"

namespace kyv {

/// A stack of the backpack or of a chest, as a screen remembers it. The server can replace every item at any frame,
/// so this keeps the slot, and what was in it. Main thread.
class KeptItem {
public:
    KeptItem() = default;
    explicit KeptItem(const Item* item) {
        if (item) {
            slot_ = item->uniqueId;
            itemId_ = item->itemId;
            quality_ = item->quality;
            portalId_ = item->portalId;
        }
    }

    int slot() const { return slot_; }
    /// What the slot holds now, or null when that is not the same thing any more. Its amount may have changed.
    template <class Holder>
    Item* in(const Holder& holder) const {
        Item* item = holder.at(slot_);
        return item && KeptItem(item) == *this ? item : nullptr;
    }
    Item* get() const { return in(*Backpack::instance); }

    bool operator==(const KeptItem&) const = default;

private:
    int slot_ = Backpack::kNoSlot;
    int itemId_ = 0;
    int quality_ = 0;
    int portalId_ = -1;
};

}  // namespace kyv
