// Replies about the backpack, chests and the team's recycle list.

#include "engine/io/Json.h"
#include "foundation/Fields.h"
#include "foundation/events/EventMgr.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/UIViewMgr.h"
#include "net/WSManager.h"
#include "systems/cards/AccessoriesManager.h"
#include "systems/game/GameHooks.h"
#include "systems/items/Backpack.h"
#include "systems/items/ItemProvider.h"
#include "systems/missions/MissionSystem.h"
#include "systems/team/SocializeSystem.h"
#include "world/objects/buildings/Box.h"

namespace kyv {
namespace {

bool isHudShown() { return UIViewMgr::getInstance()->isViewShow(UINAME::Main); }

// Null when the record gives no item, which callers have to allow for. The reply says whether an
// item is enabled and the item whether it is locked, so the flag is turned round.
std::unique_ptr<Item> spawnLockable(const Json& record) {
    std::unique_ptr<Item> item = ItemProvider::instance->spawnFromRecord(record);
    if (item) {
        item->locked = !record["enable"].asBool();
    }
    return item;
}

/// Puts `item` into the slot that it names, if there is such a slot.
void store(std::unique_ptr<Item> item, std::span<std::unique_ptr<Item>> slots) {
    if (!item) {
        return;
    }
    // Here uniqueId is the slot, counted from 0. The log line adds 1 to match the numbering of the
    // replies: with 30 slots, index 30 is reported as slot 31 of 30.
    const int slot = item->uniqueId;
    if (slot < 0 || slot >= std::ssize(slots)) {
        return log::warning("item {} in slot {} of {} is skipped", item->itemId, slot + 1, slots.size());
    }
    // When two items name the same slot, the later one replaces and destroys the earlier.
    slots[slot] = std::move(item);
}

}  // namespace

void WSManager::processGetBackpack(const std::string& payload, bool) {
    // Cleared before any test, so that a rejected reply also ends the check and does not leave the
    // flag standing.
    backpackChecking = false;
    const Json reply = Json::parse(payload);
    const int usableSlots = reply["gridCount"].asInt();
    // Nothing has been changed up to here, so a rejected reply leaves the backpack as it was.
    if (!reply["list"].isArray() || usableSlots < 1 || usableSlots > Backpack::kMaxSlots) {
        return logRejected(WSCommand::GET_BACKPACK, payload);
    }
    // Filled apart from the live backpack and handed over in one step. Slots that the reply does
    // not name end up empty. The store helper measures against the size of this container, not
    // against usableSlots.
    Backpack::Slots slots;
    for (const Json& record : reply["list"].items()) {
        store(spawnLockable(record), slots);
    }
    Backpack::instance->rebuild(usableSlots, std::move(slots));

    // These views are refreshed only while the main view is shown, but the layout event below goes
    // out regardless.
    if (isHudShown()) {
        postEvent(GameCustomEvent::UPDATE_BACK_PACK);
        postEvent(GameCustomEvent::UPDATE_TEAM_RECYCLE_VIEW);
        postEvent(GameCustomEvent::UPDATE_RECYCLE_VIEW);
        postEvent(GameCustomEvent::UPDATE_HUSHI_MARKET_VIEW);
        postEvent(GameCustomEvent::UPDATE_NIGHT_MARKET_VIEW);
    }
    postEvent(GameCustomEvent::UPDATE_BACKPACK_LAYOUT);
}

void WSManager::processUnlockBackpackGrid(const std::string& payload) {
    // The reply holds the new total of usable slots, not the number added.
    const std::optional<int> slots = parseIntInRange(payload, 1, Backpack::kMaxSlots);
    if (!slots) {
        return logRejected(WSCommand::UNLOCK_BACKPACK_GRID, payload);
    }
    Backpack::instance->setUsableSlots(*slots);
    // The price comes off only after the reply has been accepted, so a rejected one costs nothing
    // here.
    GameHooks::instance->addDiamond(-Backpack::kSlotPriceInJade, true);
    if (isHudShown()) {
        postEvent(GameCustomEvent::UPDATE_BACK_PACK);
    }
    showToast("解锁成功。");
}

void WSManager::processGetItemInbox(const std::string& payload) {
    const Fields fields = Fields::first(2, payload);
    const Json list = Json::parse(fields[1]);
    Box* box = GameHooks::instance->getBox(fields.intAt(0));
    // Both are checked before a slot is touched. Slots that the list does not name keep their
    // contents.
    if (!box || !list.isArray()) {
        return logRejected(WSCommand::GET_ITEM_INBOX, payload);
    }
    for (const Json& record : list.items()) {
        store(ItemProvider::instance->spawnFromRecord(record), box->slots);
    }
}

void WSManager::processDestroyBoxItem(const std::string& payload) {
    if (payload == "ERROR") {
        return showToast("销毁失败！");
    }
    const Fields fields(payload);
    Box* box = GameHooks::instance->getBox(fields.intAt(0));
    // The box is tested first, since the upper bound comes from it. A valid slot runs from 1 to
    // slotCount(), and slot 1 is index 0 below.
    const std::optional<int> wireSlot = box ? fields.intInRange(1, 1, box->slotCount()) : std::nullopt;
    if (!box || !wireSlot) {
        return logRejected(WSCommand::DESTROY_BOX_ITEM, payload);
    }
    // Moving the item out empties the slot at once, which the test for an empty box below depends
    // on, while the item lives to the end of the function so that its type and portalId can still
    // be read. It is null if the slot was already empty.
    const std::unique_ptr<Item> item = std::move(box->slots[*wireSlot - 1]);
    if (item && item->type == ItemType::Accessory) {
        // The accessory's own entry goes with the item that stood for it.
        AccessoriesManager::instance->owned.erase(item->portalId);
    }
    // True once no slot holds anything. A box with items in slots 1 and 4 reports itself empty
    // after the second removal, not the first.
    if (std::ranges::none_of(box->slots, [](const auto& slot) { return slot != nullptr; })) {
        MissionSystem::instance->emptybox(box->buildingId);
    }
    postEvent(GameCustomEvent::UPDATE_BACK_PACK);
}

void WSManager::processGetRecycleList(const std::string& payload, bool takeAll) {
    const Json list = Json::parse(payload);
    if (!list.isArray()) {
        return logRejected(takeAll ? WSCommand::RECYCLE_ALL : WSCommand::GET_RECYCLE_LIST, payload);
    }
    // Cleared after the check, so a rejected reply keeps the old entries. With takeAll nothing is
    // added again and the list stays empty, the items going to the backpack instead.
    SocializeSystem::instance->recycleEntries.clear();
    for (const Json& entry : list.items()) {
        std::unique_ptr<Item> item = spawnLockable(entry["item"]);
        if (takeAll) {
            Backpack::instance->putAndClean(std::move(item));
        } else if (item) {
            // The id is that of the recycle entry, not of the item in it. The entry takes
            // ownership of the item.
            SocializeSystem::instance->addRecycleItem({.id = entry["id"].asInt(),
                                                       .item = std::move(item),
                                                       .sourceId = entry["sourceId"].asInt64(),
                                                       .recycleTime = entry["recycleTime"].asInt64()});
        }
    }
    postEvent(GameCustomEvent::UPDATE_TEAM_RECYCLE_VIEW);
}

}  // namespace kyv
