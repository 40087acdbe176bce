#pragma once

#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "server/rules/belongings/Catalogue.h"

namespace server {

/// What lies in one slot.
struct Stack {
    struct Bait {
        int itemId = 0;
        int amount = 0;
        int quality = 1;

        void fields(auto& field) { field("itemId", itemId)("amount", amount)("quality", quality); }
    };

    static Stack of(const ItemInfo& item, int amount = 1) {
        return {.itemId = item.id, .stackable = item.stackable, .amount = amount};
    }

    int itemId = 0;
    bool stackable = false;
    int amount = 1;
    int quality = 1;
    /// The chest or the accessory that the item stands for; -1 for none.
    int portalId = -1;
    int objectId = -1;
    /// In a watering can.
    int water = 0;
    std::optional<Bait> bait{};

    void fields(auto& field) {
        field("itemId", itemId)("stackable", stackable)("amount", amount)("quality", quality);
        field("portalId", portalId)("objectId", objectId)("water", water)("bait", bait);
    }
};

/// The slots of a backpack or a chest, counted from 0. The client fills and empties its copy without asking, so each
/// operation picks exactly the slots that the client's does.
class Inventory {
public:
    void fields(auto& field) { field("size", size_)("stacks", stacks_); }
    /// The stacks as the client reads them.
    Json list() const;
    /// Why what was saved cannot be these slots: fewer or more of them than `fewest` and `most`, or a stack outside
    /// them or of no amount.
    std::optional<std::string> misfit(int fewest, int most) const;

    int size() const { return size_; }
    /// Never takes slots away.
    void growTo(int size) { size_ = std::max(size_, size); }
    bool empty() const { return stacks_.empty(); }
    /// Null when the slot is empty or does not exist.
    Stack* at(int slot);
    const Stack* at(int slot) const;
    int count(int itemId) const;
    /// Whether there are `times` the `amounts`, which are by item id.
    bool has(const std::map<int, int>& amounts, int times = 1) const;

    /// Whether `put` would find room for all of it.
    bool fits(const Stack& stack) const;
    /// Tops up stacks of its kind, then fills empty slots. What finds no room is lost, and the answer is false.
    bool put(Stack stack);
    /// Takes all of it, in slot order, or nothing.
    bool take(int itemId, int amount) { return take({{itemId, amount}}, 1); }
    bool take(const std::map<int, int>& amounts, int times);
    /// Takes all of it from one slot, or nothing.
    bool takeFrom(int slot, int amount = 1);

    /// Swaps two slots, of which the first is not empty.
    bool move(int from, int to);
    /// Moves part of a stack into an empty slot of `target`, or onto a stack of its kind with room for it.
    bool transfer(int slot, Inventory& target, int targetSlot, int amount);
    /// Orders by item id, the better quality first, and joins what stacks.
    void sort();

private:
    bool exists(int slot) const { return slot >= 0 && slot < size_; }

    int size_ = 0;
    std::map<int, Stack> stacks_;
};

}  // namespace server
