/*
 * Keeps stacks in a sparse map from slot number to stack, where an empty slot has no entry.
 * Whatever brings a stack down to zero must therefore erase it, and misfit reports saved slots
 * that break this rule. Adding goes through put, which fits and sort reuse, so all three share one
 * notion of room. Taking by item id first asks has, so a shortage changes nothing. Because the map
 * is ordered, both fill and drain the lowest slots first.
 */
#include "server/rules/belongings/Inventory.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

namespace server {
namespace {

int stackLimit(const Stack& stack) { return stack.stackable ? 99 : 1; }

/// How much of `incoming` may join `stack`.
int roomFor(const Stack& incoming, const Stack& stack) {
    const bool alike = incoming.itemId == stack.itemId && incoming.quality == stack.quality;
    // Only item and quality decide whether stacks join. The maximum keeps a stack already above
    // its limit from giving negative room.
    return alike ? std::max(stackLimit(stack) - stack.amount, 0) : 0;
}

}  // namespace

Json Inventory::list() const {
    Json records = Json::array();
    for (const auto& [slot, stack] : stacks_) {
        // Slots count from 0 here, but the ids in the list count from 1.
        Json record = Json::object({{"id", slot + 1},
                                    {"type", stack.itemId / 1000},
                                    {"itemId", stack.itemId},
                                    {"amount", stack.amount},
                                    {"quality", stack.quality},
                                    {"portalId", stack.portalId},
                                    {"objectId", stack.objectId},
                                    {"hp", stack.water},
                                    {"enable", true}});
        if (const auto& bait = stack.bait) {
            record.set("filler",
                       Json::object({{"itemId", bait->itemId}, {"amount", bait->amount}, {"quality", bait->quality}}));
        }
        records.push(std::move(record));
    }
    return records;
}

// No value means that the slots are sound; otherwise the text describes the first problem found.
std::optional<std::string> Inventory::misfit(int fewest, int most) const {
    if (size_ < fewest || size_ > most) {
        return fmt::format("it has {} slots", size_);
    }
    for (const auto& [slot, stack] : stacks_) {
        if (!exists(slot) || stack.amount < 1) {
            return fmt::format("it holds {} of item {} in slot {} of {}", stack.amount, stack.itemId, slot, size_);
        }
    }
    return std::nullopt;
}

Stack* Inventory::at(int slot) { return stacks_.contains(slot) ? &stacks_.at(slot) : nullptr; }

const Stack* Inventory::at(int slot) const { return stacks_.contains(slot) ? &stacks_.at(slot) : nullptr; }

int Inventory::count(int itemId) const {
    int total = 0;
    for (const auto& [slot, stack] : stacks_) {
        total += stack.itemId == itemId ? stack.amount : 0;
    }
    return total;
}

bool Inventory::has(const std::map<int, int>& amounts, int times) const {
    return std::ranges::all_of(amounts, [&](const auto& wanted) {
        // Multiplied in 64 bits so that a large `times` cannot overflow. A negative need is
        // refused, while a need of 0 is met even by an empty inventory.
        const std::int64_t needed = std::int64_t{wanted.second} * times;
        return needed >= 0 && count(wanted.first) >= needed;
    });
}

bool Inventory::fits(const Stack& incoming) const {
    // Answers for `put` itself, which tops up stacks whatever they stand for: a rule that asks first and then puts
    // never finds less room than it was told of.
    Inventory trial = *this;
    // Run on a copy, because put keeps what it could place even when it answers false.
    return trial.put(incoming);
}

bool Inventory::put(Stack incoming) {
    // A negative amount counts as nothing to place, so put changes nothing and answers true.
    int left = std::max(incoming.amount, 0);
    for (auto& [slot, stack] : stacks_) {
        const int added = std::min(left, roomFor(incoming, stack));
        stack.amount += added;
        left -= added;
    }
    for (int slot = 0; slot < size_ && left > 0; ++slot) {
        incoming.amount = std::min(left, stackLimit(incoming));
        // emplace does nothing on an occupied slot, and `left` falls only when a stack was really
        // added. With empty slots, 250 of a stackable item become 99, 99 and 52.
        if (stacks_.emplace(slot, incoming).second) {
            left -= incoming.amount;
        }
    }
    return left == 0;
}

bool Inventory::take(const std::map<int, int>& amounts, int times) {
    if (!has(amounts, times)) {
        return false;
    }
    for (const auto& [itemId, each] : amounts) {
        // The product fits an int here, since has found at least that many and counts them in an
        // int.
        int left = each * times;
        for (auto& [slot, stack] : stacks_) {
            const int taken = stack.itemId == itemId ? std::min(left, stack.amount) : 0;
            stack.amount -= taken;
            left -= taken;
        }
    }
    // Emptied stacks go only after the loops, as erasing an entry during the walk would invalidate
    // its iterator.
    std::erase_if(stacks_, [](const auto& entry) { return entry.second.amount == 0; });
    return true;
}

bool Inventory::takeFrom(int slot, int amount) {
    Stack* stack = at(slot);
    if (!stack || amount < 1 || stack->amount < amount) {
        return false;
    }
    stack->amount -= amount;
    if (stack->amount == 0) {
        stacks_.erase(slot);
    }
    return true;
}

bool Inventory::move(int from, int to) {
    if (!at(from) || !exists(to)) {
        return false;
    }
    if (at(to)) {
        std::swap(*at(from), *at(to));
    } else {
        // Adding an entry to a std::map leaves the others in place, so the source is still valid
        // while it is copied.
        stacks_[to] = *at(from);
        stacks_.erase(from);
    }
    return true;
}

bool Inventory::transfer(int slot, Inventory& target, int targetSlot, int amount) {
    if (!at(slot) || !target.exists(targetSlot) || &target == this) {
        return false;
    }
    // Copied first, since takeFrom may erase the slot, and the item's details are needed to fill
    // the target.
    Stack moved = *at(slot);
    Stack* there = target.at(targetSlot);
    // The room is tested before takeFrom runs, so a refusal leaves both inventories unchanged.
    // takeFrom also rejects amounts below 1 or above the stack.
    if ((there && roomFor(moved, *there) < amount) || !takeFrom(slot, amount)) {
        return false;
    }
    if (there) {
        there->amount += amount;
    } else {
        moved.amount = amount;
        target.stacks_[targetSlot] = moved;
    }
    return true;
}

void Inventory::sort() {
    std::vector<Stack> all;
    // The exchange empties the slots while handing over the old stacks, so put can refill them
    // from slot 0.
    for (const auto& [slot, stack] : std::exchange(stacks_, {})) {
        all.push_back(stack);
    }
    // Negating the quality puts the higher one first among equal items; the stable sort keeps slot
    // order among ties.
    std::ranges::stable_sort(all, {}, [](const Stack& stack) { return std::pair(stack.itemId, -stack.quality); });
    for (const Stack& stack : all) {
        put(stack);
    }
}

}  // namespace server
