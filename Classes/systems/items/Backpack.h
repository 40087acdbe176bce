#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "systems/items/Item.h"

namespace kyv {

class CharacterCard;

/// The player's inventory and the rules for using what is in it. Main thread only: map objects reach it through the
/// after-pass queue. Slots count from 0. The server may replace every item at any frame, so an `Item*` from here is
/// good for the length of a call; keep the slot instead.
class Backpack {
public:
    static constexpr int kMaxSlots = 120;
    static constexpr int kNoSlot = -1;
    static constexpr int kSlotPriceInJade = 50;
    using Slots = std::array<std::unique_ptr<Item>, kMaxSlots>;

    enum class SlotState { Occupied = 0, Empty = 1, Locked = 2 };

    static inline Backpack* instance = nullptr;
    static void init();

    // Slots.

    /// The item in `slot`; null when it is empty or no slot at all.
    Item* at(int slot) const;
    Item* find(int uniqueId) const { return at(uniqueId); }
    int usableSlotCount() const { return usableSlotCount_; }
    void setUsableSlots(int count);
    bool isFull() const;
    SlotState checkBlockTypeByPos(int slot) const;
    /// Takes over the server's list. What was held stays held if the list still has it.
    void rebuild(int usableSlots, Slots slots);
    /// Puts `item` (which may be null) into `slot` as it is, tells nobody, and returns what was there.
    std::unique_ptr<Item> exchange(int slot, std::unique_ptr<Item> item);

    // The held item.

    Item* heldItem() const { return at(heldSlot_); }
    int heldSlot() const { return heldSlot_; }
    void equip(int slot);
    void clearHeld() { heldSlot_ = kNoSlot; }

    // Putting in.

    /// Copies `item` into the slots, lowering its amount by what fills them. When the room runs out, what was placed
    /// stays and the answer is false: ask `tryPut` first.
    bool put(Item& item);
    /// `put` for an item that the caller is done with. Null fits nowhere.
    bool putAndClean(std::unique_ptr<Item> item);
    /// Whether `item` would fit; says so to the player when not.
    bool tryPut(const Item& item) const;
    /// `tryPut` for each item alone: they do not compete for the free slots.
    bool tryPutMultiple(const std::vector<const Item*>& items) const;
    bool tryPutMultiple(const std::vector<std::unique_ptr<Item>>& items) const;

    // Taking out. `check` has the next frame compare the backpack with the server's.

    bool consumeItem(int itemId, int amount, bool check);
    bool consumeItemByUniqueId(int uniqueId, int amount, bool check);
    /// Takes up to `amount` from the usable slots in order, and tells nobody.
    void takeFromUsableSlots(int itemId, int amount);
    /// To be called after changing the amount of `item`, which is deleted if none is left.
    void callbackUpdate(Item* item, bool check);
    /// The copper that destroying the stack pays.
    static int refundFor(const Item& stack);
    void destroyItem(int slot);
    void moveItem(int fromSlot, int toSlot);

    // Using. Without a card, the avatar's uses it.

    void use(Item* item, CharacterCard* card = nullptr);
    void use(int slot, CharacterCard* card = nullptr) { use(at(slot), card); }
    void use(CharacterCard* card = nullptr) { use(heldItem(), card); }
    /// Asks the server for an accessory record for each accessory item that has none yet.
    void addItemAccessoriesList();

    // Queries, all in slot order.

    int getItemAmountByItemId(int itemId) const { return countIn(itemId, kMaxSlots); }
    int getUsableAmountByItemId(int itemId) const { return countIn(itemId, usableSlotCount_); }
    std::vector<Item*> getItemListByItemId(int itemId) const;
    std::vector<Item*> getItemListByTypeId(ItemType type) const;
    /// A stack is listed once for each key that matches it.
    std::vector<Item*> getItemListByItemIdMulti(const std::vector<int>& itemIds) const;
    std::vector<Item*> getItemListByTypeIdMulti(const std::vector<ItemType>& types) const;
    std::vector<Item*> getItemListByPresentable() const;
    std::vector<Item*> getItemListBySellable() const;
    std::vector<Item*> getHasItems() const;
    std::vector<Item*> getOutdoorBuildings() const;
    std::vector<Item*> getIndoorBuildings() const;
    std::vector<Item*> getTrees() const;

private:
    std::vector<Item*> select(const std::function<bool(const Item&)>& wanted) const;
    int countIn(int itemId, int slotCount) const;
    void take(int itemId, int amount, int slotCount);
    void changed(bool check) const;

    Slots slots_;
    int usableSlotCount_ = 99;
    int heldSlot_ = kNoSlot;
};

}  // namespace kyv
