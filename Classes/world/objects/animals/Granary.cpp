/*
 * Keeps a silo's stock for each kind of fodder, fills it from the backpack and hands it out on
 * request. Both ways of filling refuse a full silo first, then raise the stock, tell the server
 * which stacks paid for it and report to the missions.
 */
#include "world/objects/animals/Granary.h"

#include "foundation/Tables.h"
#include "foundation/events/EventMgr.h"
#include "foundation/ui/MsgMgr.h"
#include "systems/game/RequestHooks.h"
#include "systems/items/Backpack.h"
#include "systems/missions/MissionSystem.h"

namespace kyv {

// The base call comes first because `itemValue` looks up the template by the id that it stores.
// Without a template the capacity is 0.
void Granary::setBuildingId(int itemId) {
    Building::setBuildingId(itemId);
    capacity = itemValue(1);
}

int Granary::getFodderAmount(int fodderId) const { return valueOr(fodderStock, fodderId); }

bool Granary::isFull(int fodderId) const {
    return fodderStock.contains(fodderId) && getFodderAmount(fodderId) >= capacity;
}

// With 3 in stock, a request for 5 yields 3, and a negative request yields 0. When nothing is
// taken the map is left alone, so asking for an unknown kind adds no entry.
int Granary::getFodder(int fodderId, int wanted) {
    const int taken = std::max(std::min(wanted, getFodderAmount(fodderId)), 0);
    if (taken > 0) {
        fodderStock[fodderId] -= taken;
    }
    return taken;
}

bool Granary::refuseWhenFull(int fodderId) const {
    if (isFull(fodderId)) {
        showToast("饲料仓已满！");
    }
    return isFull(fodderId);
}

bool Granary::putFodder(Item* item) {
    if (!item || refuseWhenFull(item->itemId)) {
        return false;
    }
    const int fodderId = item->itemId;
    ++fodderStock[fodderId];
    RequestHooks::instance->addFeedBin(objectId, mapId(), item->uniqueId + 1, 1);
    showToast(fmt::format("饲料「{}」已投入饲料仓！", item->name));
    --item->amount;
    Backpack::instance->callbackUpdate(item, true);
    MissionSystem::getInstance()->fillgranary(objectId, fodderId, 1);
    return true;
}

bool Granary::putFodder(int fodderId, int amount) {
    if (refuseWhenFull(fodderId) || amount < 1 || amount > Backpack::instance->getItemAmountByItemId(fodderId)) {
        return false;
    }
    fodderStock[fodderId] += amount;
    int left = amount;
    for (const Item* stack : Backpack::instance->getItemListByItemId(fodderId)) {
        // Each stack gives what it can: 7 units from stacks of 5 and 4 are reported as 5 and 2.
        // The requests go out before `consumeItem` changes the stacks.
        if (const int share = std::min(left, stack->amount); share > 0) {
            RequestHooks::instance->addFeedBin(objectId, mapId(), stack->uniqueId + 1, share);
            left -= share;
        }
    }
    Backpack::instance->consumeItem(fodderId, amount, true);
    MissionSystem::getInstance()->fillgranary(objectId, fodderId, amount);
    postEvent(GameCustomEvent::UPDATE_GRANARY_VIEW);
    return true;
}

}  // namespace kyv
