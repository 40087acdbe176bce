/*
 * Changes the town's counters (experience, beauty, money, diamonds, friend coins) and carries out
 * billboard exchanges against them and the backpack. The counters change through addTo, so they
 * stop at the int limits, and the add methods then tell the missions, collection queues or
 * cut-scenes that depend on them. A sync argument only raises townCheckPending and never clears
 * it, so an unsynced change cannot cancel a check already asked for. An exchange tests everything
 * before it takes anything.
 */
#include "core/MainGame.h"

#include <limits>

#include "actors/cutscenes/MovieShowMgr.h"
#include "foundation/Tables.h"
#include "foundation/Utilities.h"
#include "foundation/events/EventMgr.h"
#include "foundation/ui/MsgMgr.h"
#include "net/WSManager.h"
#include "systems/collection/CollectionSystem.h"
#include "systems/game/GuideHooks.h"
#include "systems/items/Backpack.h"
#include "systems/items/ItemProvider.h"
#include "systems/milestones/LiChengDataMrg.h"
#include "systems/missions/MissionSystem.h"

namespace kyv {
namespace {

constexpr const char* kMoneyCapToast = "铜钱已达到当前等级的上限，请提升等级。";
constexpr int kBeautyForGuide = 50;
constexpr int kBeautyGuide = 80;

/// Amounts come from the server, so a counter stops at its limits instead of overflowing.
void addTo(int& counter, std::int64_t amount) {
    using Limits = std::numeric_limits<int>;
    // The sum is formed in 64 bits before the clamp: 2147483000 + 1000 gives 2147483647 instead of
    // wrapping to a negative number.
    counter = static_cast<int>(std::clamp<std::int64_t>(counter + amount, Limits::min(), Limits::max()));
}

// Groups are known by their position, counted from 1, so the number also advances past groups that
// are still locked.
void markReachedMilestones(const std::vector<LiChengDataMrg::GroupData>& groups, int kind, int townLevel) {
    int number = 0;
    for (const LiChengDataMrg::GroupData& group : groups) {
        ++number;
        if (group.unLockLv <= townLevel && CollectionSystem::instance->checkNewLicheng(number, kind)) {
            CollectionSystem::instance->setLichengUnread(number, kind, 0);
        }
    }
}

// Adds up stacks of the same item first: 3 and 4 of one item need 7 in the backpack, where testing
// each alone would pass with 4.
bool backpackHolds(const std::vector<BillboardExchange::Stack>& stacks) {
    std::map<int, int> needed;
    for (const auto& [itemId, amount] : stacks) {
        addTo(needed[itemId], amount);
    }
    return std::ranges::all_of(
        needed, [](const auto& need) { return Backpack::instance->getItemAmountByItemId(need.first) >= need.second; });
}

bool backpackHasRoomFor(const std::vector<BillboardExchange::Stack>& stacks) {
    std::vector<std::unique_ptr<Item>> items;
    for (const auto& [itemId, amount] : stacks) {
        if (std::unique_ptr<Item> item = ItemProvider::instance->spawnItemWithAmount(itemId, amount)) {
            items.push_back(std::move(item));
        }
    }
    return Backpack::instance->tryPutMultiple(items);
}

// Empties stacks from the lowest slot up: taking 6 from stacks of 3 and 5 clears the first slot
// and leaves 2 in the second. If there are too few it takes what it finds, so the caller checks
// backpackHolds first.
void takeFromBackpack(int itemId, int amount) {
    for (int slot = 0; slot < Backpack::kMaxSlots && amount > 0; ++slot) {
        Item* item = Backpack::instance->at(slot);
        if (!item || item->itemId != itemId) {
            continue;
        }
        const int taken = std::min(item->amount, amount);
        amount -= taken;
        if ((item->amount -= taken) == 0) {
            Backpack::instance->exchange(slot, nullptr);
        }
    }
}

}  // namespace

void MainGame::addTownExp(int amount, bool sync) {
    addTo(townExp, amount);
    CollectionSystem::instance->pushBackObtainExpQueue(amount);

    const int levelBefore = townLevel;
    const int highestLevel = static_cast<int>(townLevelSplit.size());
    // townExp counts within the current level, and entry townLevel - 1 is the price of the next.
    // With {100, 250, 400}, level 1 and 390 experience, it pays 100 and then 250, and ends at
    // level 3 with 40. The first test keeps the index from going below 0.
    while (townLevel >= 1 && townLevel < highestLevel && townExp >= townLevelSplit[townLevel - 1]) {
        addTo(townExp, -std::int64_t{townLevelSplit[townLevel - 1]});
        ++townLevel;
        MissionSystem::instance->checkMissionAutoStart(false);
    }
    // The last entry buys no level and only caps the experience at the top level. An empty table
    // has no last entry to read.
    if (isMaxTownLvl() && highestLevel > 0) {
        townExp = std::min(townExp, townLevelSplit.back());
    }

    townCheckPending |= sync;
    MovieShowMgr::getInstance()->checkShowByTownLv(townLevel);
    if (sync && townLevel > levelBefore) {
        checkLicheng_redPoint();
    }
}

bool MainGame::isMaxTownLvl() const { return std::cmp_equal(townLevel, townLevelSplit.size()); }

void MainGame::checkLicheng_redPoint() {
    const LiChengDataMrg& milestones = *LiChengDataMrg::getInstance();
    markReachedMilestones(milestones.mainGroups, 1, townLevel);
    markReachedMilestones(milestones.branchGroups, 2, townLevel);
}

void MainGame::addBeauty(int amount, bool sync) {
    addTo(beauty, amount);
    townCheckPending |= sync;
    if (amount > 0) {
        MissionSystem::instance->addbeauty(amount);
    }
    // Gets the new total even after a loss, while addbeauty above counts gains only.
    MissionSystem::instance->beautyReached(beauty);
    if (beauty >= kBeautyForGuide) {
        GuideHooks::check(kBeautyGuide);
    }
}

// Returns true when the money was refused, not when it was added. With checkCap the new sum must
// stay below the cap; without it only the present money must, so 900 + 500 under a cap of 1000 is
// accepted and gives 1400. Negative amounts skip the test, so spending works at the cap too.
bool MainGame::addMoney(int amount, bool checkCap, bool sync) {
    if (amount >= 0 && std::int64_t{money} + (checkCap ? amount : 0) >= moneyCap) {
        showToast(kMoneyCapToast);
        return true;
    }
    addTo(money, amount);
    CollectionSystem::instance->pushBackObtainMoneyQueue(amount);
    townCheckPending |= sync;
    return false;
}

bool MainGame::checkAddMoneyLimit(int amount) const {
    const bool over = std::int64_t{money} + amount > moneyCap;
    if (over) {
        showToast(kMoneyCapToast);
    }
    return over;
}

void MainGame::addDiamond(int amount, bool sync) {
    addTo(diamond, amount);
    townCheckPending |= sync;
}

void MainGame::addFriendCoin(int amount) { addTo(friendCoins, amount); }

// Milliseconds left until the world starts, negative once that moment has passed.
std::int64_t MainGame::getWorldStartTs() const {
    return std::max<std::int64_t>(worldStartTime, 0) - currentTimeMillis();
}

// An offer with an id already present replaces the earlier one.
void MainGame::addBillboardExchange(BillboardExchange offer) {
    const int id = offer.id;
    billboardExchanges[id] = std::move(offer);
}

std::vector<BillboardExchange> MainGame::getBillboardExchangeList() const {
    std::vector<BillboardExchange> offers;
    offers.reserve(billboardExchanges.size());
    for (const auto& [id, offer] : billboardExchanges) {
        offers.push_back(offer);
    }
    return offers;
}

bool MainGame::exchangeBillboardItem(int offerId) {
    if (!billboardExchanges.contains(offerId)) {
        return false;
    }
    // A copy, so that cost and reward do not depend on the map entry, which is erased below.
    const BillboardExchange offer = billboardExchanges.at(offerId);
    const BillboardExchange::Goods& cost = offer.cost;
    const BillboardExchange::Goods& reward = offer.reward;
    // Room for the reward is tested while the cost still lies in the backpack, so slots that the
    // payment would free do not count.
    if (townExp < cost.townExp || money < cost.money || diamond < cost.diamond || !backpackHolds(cost.items) ||
        !backpackHasRoomFor(reward.items)) {
        return false;
    }

    // The reward passes no level and no cap here, and its items come with the server's reply.
    addTo(townExp, std::int64_t{reward.townExp} - cost.townExp);
    // Cost and reward are applied as one difference, so a counter near its limit is not cut off
    // between the two.
    addTo(money, std::int64_t{reward.money} - cost.money);
    addTo(diamond, std::int64_t{reward.diamond} - cost.diamond);
    for (const auto& [itemId, amount] : cost.items) {
        takeFromBackpack(itemId, amount);
    }
    postEvent(GameCustomEvent::UPDATE_BACK_PACK);

    WSManager::instance->bulletinBoardConversion(offerId);
    for (const auto& [itemId, amount] : reward.items) {
        MissionSystem::instance->billboardExchange(itemId, amount);
    }
    // With the offer gone, a second call for the same id returns false.
    billboardExchanges.erase(offerId);
    return true;
}

void MainGame::inviteEat() { WSManager::instance->invitedEat(banquetBuildingId, banquetMapId); }

// A cost above 0 becomes a negative amount, which addMoney does not hold against the cap.
void MainGame::subInviteEatMoney() { addMoney(-banquetCost, false, true); }

}  // namespace kyv
