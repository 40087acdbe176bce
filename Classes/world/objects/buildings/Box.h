#pragma once

#include <memory>
#include <vector>

#include "systems/items/Item.h"
#include "world/objects/buildings/Building.h"

namespace kyv {

/// A storage chest. It moves items between its slots and the backpack at once, and tells the server of each move.
/// Its object id is the chest id of those requests. Main thread.
class Box : public Building {
public:
    static Ref<Box> create() { return make<Box>(); }

    /// Also gives the chest as many slots as its item says.
    void setBuildingId(int itemId) override;

    int slotCount() const { return static_cast<int>(slots.size()); }
    /// Null when the slot is empty or no slot at all.
    Item* at(int slot) const { return slot >= 0 && slot < slotCount() ? slots[slot].get() : nullptr; }
    bool isEmpty() const;

    /// Takes as much of a backpack stack as fits. True when any moved; the stack may be gone then.
    bool put(Item* item);
    /// Moves as much of a slot into the backpack as fits. True when any moved.
    bool get(int slot);
    /// Empties every slot.
    void clear();
    using Building::destroy;
    /// Asks the server to destroy the slot's item, which stays until the server confirms.
    bool destroy(int slot);

    std::vector<std::unique_ptr<Item>> slots;
};

}  // namespace kyv
