/*
 * Keeps the player's items in a fixed array of slots and carries out the changes to it. An item's
 * `uniqueId` is its slot number; `exchange` and `moveItem` maintain this, and lookups by id depend
 * on it. Adding fills matching stacks before empty slots, and taking out frees a slot once its
 * stack reaches zero. Most public changes end in `changed`, which posts the update event and can
 * mark the backpack for comparison with the server. Moving and destroying also send a request, so
 * the hooks and the mission and collection systems must be set up before items start to move.
 */
#include "systems/items/Backpack.h"

#include <optional>

#include "actors/player/Player.h"
#include "foundation/Tables.h"
#include "foundation/events/EventMgr.h"
#include "foundation/ui/MsgMgr.h"
#include "systems/collection/CollectionSystem.h"
#include "systems/game/GameHooks.h"
#include "systems/game/RequestHooks.h"
#include "systems/items/ItemProvider.h"
#include "systems/missions/MissionSystem.h"

namespace kyv {
namespace {

/// The share of its selling price that a destroyed item still pays.
constexpr double kDestroyRefund = 0.2;

// Covers locked slots too; whether a slot is open to the player is a separate test against
// `usableSlotCount_`.
bool isSlot(int slot) { return slot >= 0 && slot < Backpack::kMaxSlots; }

// Quality must match as well as the id, so the same item in two qualities takes two slots. A null
// `stack` stands for an empty slot and matches nothing.
bool stacksWith(const Item* stack, const Item& item) {
    return stack && stack->stackable && stack->itemId == item.itemId && stack->quality == item.quality;
}

// The floor of 0 keeps a stack that is already over the limit from reporting negative room, which
// would make `put` take items out of it.
int roomIn(const Item& stack) { return std::max(Item::kMaxStack - stack.amount, 0); }

// An item that doesn't stack takes one slot apiece, so an amount of 3 needs three empty slots.
int roomInEmptySlot(const Item& item) { return item.stackable ? Item::kMaxStack : 1; }

bool matchesType(ItemType key, const Item& item) { return key == ItemType::Any || key == item.type; }

// The outer loop runs over the items, so the result stays in slot order whatever the order of the
// keys. An item is added again for each further key that matches, so the keys {5, 5} list an item
// with id 5 twice.
template <class Key, class Matches>
std::vector<Item*> oncePerKey(const std::vector<Item*>& items, const std::vector<Key>& keys, Matches matches) {
    std::vector<Item*> found;
    for (Item* item : items) {
        for (const Key key : keys) {
            if (matches(key, *item)) {
                found.push_back(item);
            }
        }
    }
    return found;
}

}  // namespace

// Each game's start makes it afresh: a game started after another in the same process finds nothing of the last.
void Backpack::init() {
    static std::optional<Backpack> backpack;
    // `emplace` destroys the previous backpack with its items and builds the new one in the same
    // storage, so item pointers from the earlier game dangle.
    instance = &backpack.emplace();
}

Item* Backpack::at(int slot) const { return isSlot(slot) ? slots_[slot].get() : nullptr; }

// The clamp keeps `usableSlotCount_` within the array, which `isFull` and `put` rely on when they
// reach into `slots_` directly.
void Backpack::setUsableSlots(int count) { usableSlotCount_ = std::clamp(count, 0, kMaxSlots); }

bool Backpack::isFull() const {
    // With no usable slots the range is empty and the answer is true. Items in locked slots don't
    // count.
    return std::none_of(slots_.begin(), slots_.begin() + usableSlotCount_, [](const auto& item) { return !item; });
}

Backpack::SlotState Backpack::checkBlockTypeByPos(int slot) const {
    if (slot >= usableSlotCount_) {
        return SlotState::Locked;
    }
    return at(slot) ? SlotState::Occupied : SlotState::Empty;
}

void Backpack::rebuild(int usableSlots, Slots slots) {
    // The id has to be read before the loop, which deletes the old items.
    const int heldId = heldItem() ? heldItem()->itemId : 0;
    // Every slot's item goes, a locked slot's too: the list holds all that the backpack holds.
    for (int slot = 0; slot < kMaxSlots; ++slot) {
        slots_[slot] = std::move(slots[slot]);
    }
    setUsableSlots(usableSlots);

    // The held slot is kept if it still has the same kind of item. Otherwise the first stack with
    // that id is held, and its `uniqueId` must already be its slot, since nothing here sets it.
    if (!heldItem() || heldItem()->itemId != heldId) {
        const std::vector<Item*> moved = getItemListByItemId(heldId);
        heldSlot_ = moved.empty() ? kNoSlot : moved.front()->uniqueId;
    }
}

// A slot out of range hands `item` straight back, so the caller still owns it. Emptying the held
// slot also clears the hold, whereas putting another item there leaves that one held.
std::unique_ptr<Item> Backpack::exchange(int slot, std::unique_ptr<Item> item) {
    if (!isSlot(slot)) {
        return item;
    }
    if (item) {
        item->uniqueId = slot;
    } else if (slot == heldSlot_) {
        clearHeld();
    }
    return std::exchange(slots_[slot], std::move(item));
}

void Backpack::equip(int slot) {
    if (Player::instance && Player::instance->isFishing()) {
        return showToast("还在钓鱼！");
    }
    const Item* item = at(slot);
    if (!item) {
        return showToast("格子里没东西！");
    }
    if (item->uniqueId == slot && item->amount > 0) {
        heldSlot_ = slot;
    }
}

bool Backpack::put(Item& item) {
    // Kept because `item.amount` shrinks as slots fill, while the missions must hear of the whole
    // amount.
    const int total = item.amount;
    if (total < 1) {
        return true;
    }
    CollectionSystem::instance->pushBackObtainQueue(item);

    // The first pass tops up stacks. With 30 to place and room for 10 in the first match, 20 go on
    // to the next slot.
    for (int slot = 0; slot < usableSlotCount_; ++slot) {
        Item* stack = at(slot);
        if (!stacksWith(stack, item)) {
            continue;
        }
        const int room = roomIn(*stack);
        if (item.amount <= room) {
            // Nothing new has appeared, so the views are not told.
            stack->amount += item.amount;
            MissionSystem::instance->obtain(item.itemId, total);
            return true;
        }
        stack->amount += room;
        item.amount -= room;
    }

    // The second pass opens new stacks, and runs after the first so that no empty slot is used
    // while a matching stack has room.
    for (int slot = 0; slot < usableSlotCount_; ++slot) {
        if (at(slot)) {
            continue;
        }
        const int placed = std::min(item.amount, roomInEmptySlot(item));
        exchange(slot, std::make_unique<Item>(item));
        // The copy arrives with the full remaining amount, so it is cut to what the slot may hold.
        slots_[slot]->amount = placed;
        if (placed == item.amount) {
            MissionSystem::instance->obtain(item.itemId, total);
            CollectionSystem::instance->pushBackNewItemQueue(item);
            changed(false);
            return true;
        }
        item.amount -= placed;
    }
    return false;
}

bool Backpack::putAndClean(std::unique_ptr<Item> item) { return item && put(*item); }

bool Backpack::tryPut(const Item& item) const {
    int room = 0;
    for (int slot = 0; slot < usableSlotCount_; ++slot) {
        const Item* stack = at(slot);
        if (!stack) {
            // Sums the room over all usable slots, because `put` may split one item among several.
            room += roomInEmptySlot(item);
        } else if (stacksWith(stack, item) && stack->portalId == item.portalId) {
            room += roomIn(*stack);
        }
    }
    if (item.amount > room) {
        showThrottledToast("包袱已满！");
        return false;
    }
    return true;
}

bool Backpack::tryPutMultiple(const std::vector<const Item*>& items) const {
    // Null entries are skipped, and the check stops at the first item that doesn't fit, so the
    // player sees one message at most.
    return std::ranges::all_of(items, [this](const Item* item) { return !item || tryPut(*item); });
}

bool Backpack::tryPutMultiple(const std::vector<std::unique_ptr<Item>>& items) const {
    return std::ranges::all_of(items, [this](const auto& item) { return !item || tryPut(*item); });
}

bool Backpack::consumeItem(int itemId, int amount, bool check) {
    // Checking the total first means that either the whole amount is taken or nothing is. Locked
    // slots count here, and `take` gets the same range.
    if (amount < 0 || getItemAmountByItemId(itemId) < amount) {
        return false;
    }
    take(itemId, amount, kMaxSlots);
    changed(check);
    return true;
}

bool Backpack::consumeItemByUniqueId(int uniqueId, int amount, bool check) {
    Item* item = find(uniqueId);
    if (!item || amount < 0 || item->amount < amount) {
        return false;
    }
    item->amount -= amount;
    // Deletes the item when its amount has reached zero, so `item` must not be used after this.
    callbackUpdate(item, check);
    return true;
}

void Backpack::takeFromUsableSlots(int itemId, int amount) { take(itemId, amount, usableSlotCount_); }

void Backpack::take(int itemId, int amount, int slotCount) {
    for (int slot = 0; slot < slotCount && amount > 0; ++slot) {
        Item* stack = at(slot);
        if (!stack || stack->itemId != itemId) {
            continue;
        }
        const int taken = std::min(amount, stack->amount);
        amount -= taken;
        stack->amount -= taken;
        if (stack->amount == 0) {
            exchange(slot, nullptr);
        }
    }
}

void Backpack::callbackUpdate(Item* item, bool check) {
    // The slot is emptied only if it really holds this object, so an item kept elsewhere can't
    // delete the one whose number it shares.
    if (item && item->amount <= 0 && at(item->uniqueId) == item) {
        exchange(item->uniqueId, nullptr);
    }
    changed(check);
}

int Backpack::refundFor(const Item& stack) {
    // The fraction is dropped after multiplying by the amount: three items at 7 pay 4.2, hence 4,
    // where rounding each one down would give 3.
    return static_cast<int>(stack.sellPrice.money * kDestroyRefund * stack.amount);
}

void Backpack::destroyItem(int slot) {
    const Item* item = at(slot);
    if (!item) {
        return showToast("格子为空！");
    }
    if (slot == heldSlot_) {
        clearHeld();
    }
    // `addMoney` answers true when it refuses, and then the item stays. The refund is worked out
    // while the item still exists.
    const bool refused = GameHooks::instance->addMoney(refundFor(*item), false, true);
    if (refused) {
        return;
    }
    RequestHooks::instance->destroyItem(slot);
    exchange(slot, nullptr);
    changed(true);
}

void Backpack::moveItem(int fromSlot, int toSlot) {
    // The target must be usable, but the source may be a locked slot, so items can be moved out of
    // one.
    if (toSlot < 0 || toSlot >= usableSlotCount_ || !at(fromSlot)) {
        return;
    }
    std::swap(slots_[fromSlot], slots_[toSlot]);
    for (const int slot : {fromSlot, toSlot}) {
        if (Item* item = at(slot)) {
            item->uniqueId = slot;
        }
    }
    if (heldSlot_ == fromSlot || heldSlot_ == toSlot) {
        // The hold follows the item: with slot 3 held, a move from 3 to 7 holds 7, and a move from
        // 7 to 3 does the same.
        heldSlot_ = heldSlot_ == fromSlot ? toSlot : fromSlot;
    }
    RequestHooks::instance->moveItem(fromSlot, toSlot);
    changed(false);
}

void Backpack::addItemAccessoriesList() {
    for (const Item* item : getItemListByTypeId(ItemType::Accessory)) {
        // A negative `portalId` marks an accessory that has no record yet.
        if (item->uniqueId < usableSlotCount_ && item->portalId < 0) {
            RequestHooks::instance->addAccessory(item->uniqueId);
        }
    }
    RequestHooks::instance->getTreasureList();
}

void Backpack::changed(bool check) const {
    postEvent(GameCustomEvent::UPDATE_BACK_PACK);
    // False leaves a check that is already pending in place.
    if (check) {
        GameHooks::instance->backpackCheckPending = true;
    }
}

int Backpack::countIn(int itemId, int slotCount) const {
    int total = 0;
    for (int slot = 0; slot < slotCount; ++slot) {
        if (const Item* stack = at(slot); stack && stack->itemId == itemId) {
            total += stack->amount;
        }
    }
    return total;
}

std::vector<Item*> Backpack::select(const std::function<bool(const Item&)>& wanted) const {
    std::vector<Item*> items;
    for (const std::unique_ptr<Item>& item : slots_) {
        // Stacks with no amount left are passed over, and locked slots are included.
        if (item && item->amount > 0 && wanted(*item)) {
            items.push_back(item.get());
        }
    }
    return items;
}

std::vector<Item*> Backpack::getItemListByItemId(int itemId) const {
    return select([itemId](const Item& item) { return item.itemId == itemId; });
}

std::vector<Item*> Backpack::getItemListByTypeId(ItemType type) const {
    return select([type](const Item& item) { return matchesType(type, item); });
}

std::vector<Item*> Backpack::getItemListByItemIdMulti(const std::vector<int>& itemIds) const {
    return oncePerKey(getHasItems(), itemIds, [](int itemId, const Item& item) { return item.itemId == itemId; });
}

std::vector<Item*> Backpack::getItemListByTypeIdMulti(const std::vector<ItemType>& types) const {
    return oncePerKey(getHasItems(), types, matchesType);
}

std::vector<Item*> Backpack::getItemListByPresentable() const {
    return select([](const Item& item) { return ItemProvider::instance->isPresentable(item.type); });
}

std::vector<Item*> Backpack::getItemListBySellable() const {
    return select([](const Item& item) { return ItemProvider::instance->isSellable(item.type); });
}

std::vector<Item*> Backpack::getHasItems() const { return getItemListByTypeId(ItemType::Any); }

std::vector<Item*> Backpack::getOutdoorBuildings() const {
    using enum ItemType;
    return getItemListByTypeIdMulti(
        {Building, IndoorOutdoorBuilding, Box, Wall, Decoration, DugFruitTree, DugWildTree, Wallpaper, Carpet});
}

std::vector<Item*> Backpack::getIndoorBuildings() const {
    using enum ItemType;
    return getItemListByTypeIdMulti({IndoorBuilding, IndoorOutdoorBuilding, Box, WallDecoration, MissionItem, Carpet});
}

std::vector<Item*> Backpack::getTrees() const {
    return getItemListByTypeIdMulti({ItemType::Wallpaper, ItemType::DugFruitTree, ItemType::DugWildTree});
}

}  // namespace kyv
