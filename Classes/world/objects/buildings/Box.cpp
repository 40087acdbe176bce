/*
 * Moves items between a chest's slots and the backpack, stack by stack. `put` and `get` walk the
 * target slots in order and use `topUp` and `pour` to join stacks or start new ones, with one
 * request to the server for each slot that received something. An item's `uniqueId` is the slot it
 * lies in, so it is set anew when a stack is created elsewhere.
 */
#include "world/objects/buildings/Box.h"

#include "foundation/events/EventMgr.h"
#include "foundation/ui/MsgMgr.h"
#include "systems/game/RequestHooks.h"
#include "systems/items/Backpack.h"
#include "systems/missions/MissionSystem.h"

namespace kyv {
namespace {

constexpr int kMaxSlots = 1024;

/// Moves as much of `source` as may join `stack`, and returns how much that was.
int topUp(Item& source, Item& stack) {
    if (!stack.stackable || stack.itemId != source.itemId || stack.quality != source.quality) {
        return 0;
    }
    // A stack 10 short of the limit takes 10 from a source of 25 and leaves 15. A full stack gives
    // 0.
    const int moved = std::clamp(Item::kMaxStack - stack.amount, 0, source.amount);
    stack.amount += moved;
    source.amount -= moved;
    return moved;
}

/// Moves as much of `source` as `target` takes, and gives that amount. An empty target becomes a stack in `slot`.
int pour(Item& source, std::unique_ptr<Item>& target, int slot) {
    if (!target) {
        target = std::make_unique<Item>(source);
        target->uniqueId = slot;
        // The copy above already holds the whole amount, so the source is emptied only after it
        // was made.
        return std::exchange(source.amount, 0);
    }
    return topUp(source, *target);
}

}  // namespace

void Box::setBuildingId(int itemId) {
    Building::setBuildingId(itemId);
    // Resizing to fewer slots destroys the items in those cut off.
    slots.resize(static_cast<std::size_t>(std::clamp(itemValue(0), 0, kMaxSlots)));
}

bool Box::isEmpty() const {
    return std::ranges::none_of(slots, [](const std::unique_ptr<Item>& item) { return item != nullptr; });
}

bool Box::put(Item* item) {
    if (!item) {
        return false;
    }
    if (item->locked || item->type == ItemType::Box) {
        showToast(item->locked ? "该物品已被锁定！" : "箱子不可以放在箱子里！");
        return false;
    }
    const int before = item->amount;
    for (int slot = 0; slot < slotCount() && item->amount > 0; ++slot) {
        // Slots are filled strictly in order, so an empty slot takes all that is left even if a
        // matching stack follows.
        if (const int moved = pour(*item, slots[slot], slot); moved > 0) {
            RequestHooks::instance->saveItemInbox(item->uniqueId, getId(), slot, moved);
        }
    }
    if (item->amount == before) {
        return false;
    }
    // This comes last because the stack may be gone afterwards.
    Backpack::instance->callbackUpdate(item, true);
    return true;
}

bool Box::get(int slot) {
    Item* item = at(slot);
    if (!item) {
        return false;
    }
    Backpack& backpack = *Backpack::instance;
    const int before = item->amount;
    for (int target = 0; target < backpack.usableSlotCount() && item->amount > 0; ++target) {
        // The backpack's slots cannot be written directly, so a new stack is built here and handed
        // over with `exchange`.
        std::unique_ptr<Item> fresh;
        Item* stack = backpack.at(target);
        const int moved = stack ? topUp(*item, *stack) : pour(*item, fresh, target);
        if (fresh) {
            backpack.exchange(target, std::move(fresh));
        }
        if (moved > 0) {
            RequestHooks::instance->fetchItemInbox(slot, getId(), target, moved);
        }
    }
    const bool movedAny = item->amount != before;
    if (item->amount <= 0) {
        slots[slot].reset();
    }
    if (movedAny) {
        postEvent(GameCustomEvent::UPDATE_BACK_PACK);
    }
    // The chest held at least this item on entry, so the mission hears of it only when this call
    // took the last one.
    if (isEmpty()) {
        MissionSystem::getInstance()->emptybox(buildingId);
    }
    return movedAny;
}

void Box::clear() {
    for (std::unique_ptr<Item>& item : slots) {
        item.reset();
    }
}

bool Box::destroy(int slot) {
    const Item* item = at(slot);
    // Only items that do not stack can be destroyed. True means that the request was sent, not
    // that the item is gone.
    if (!item || item->stackable) {
        showToast(item ? "该物品无法销毁！" : "格子为空！");
        return false;
    }
    RequestHooks::instance->destroyBoxItem(getId(), slot);
    return true;
}

}  // namespace kyv
