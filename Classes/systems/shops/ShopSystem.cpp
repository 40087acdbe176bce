/*
 * Runs the NPC shops, the night market and the players' mutual market. NPC trades are checked,
 * sent and applied to money, backpack and quotas at once. Market purchases are only checked and
 * sent here, with no change to stock or money. Listing and delisting are sent first and applied by
 * mutualUploadCallback and mutualDelistCallback. The market requests and limits depend on the
 * stall recorded beforehand, whose level picks the row of marketLimits.
 */
#include "systems/shops/ShopSystem.h"

#include <optional>

#include "engine/io/Json.h"
#include "foundation/Tables.h"
#include "foundation/events/EventMgr.h"
#include "foundation/ui/MsgMgr.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/cards/SkillSystem.h"
#include "systems/game/GameHooks.h"
#include "systems/game/RequestHooks.h"
#include "systems/items/Backpack.h"
#include "systems/items/ItemProvider.h"
#include "systems/missions/MissionSystem.h"

namespace kyv {
namespace {

/// Copper within what an int holds. A table can make a price beyond it, and converting such a double is undefined:
/// x86-64 gives the lowest int for anything out of range, ARM stops at the nearer end.
int wholeCopper(double copper) {
    // A NaN passes through std::clamp unchanged, so it has to be caught first.
    if (std::isnan(copper)) {
        return 0;
    }
    return static_cast<int>(std::clamp(copper, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

bool fits(int itemId, int count) {
    // The item is made for this trial alone and destroyed on return. What the player receives is
    // spawned anew.
    const std::unique_ptr<Item> item = ItemProvider::instance->spawnItemWithAmount(itemId, count);
    return item && Backpack::instance->tryPut(*item);
}

/// What both markets ask of a purchase whose price is `listPrice` before the buyer's talent for trade.
PurchaseResult checkMarketPurchase(int itemId, int count, int stock, double listPrice, const CharacterCard* buyer) {
    double coefficient = buyer ? buyer->getTradeCoefficient() : 0;
    SkillSystem::instance->checkMutualMarketBuy(itemId, coefficient, buyer);
    // The list price is floored before the coefficient is applied, and the result is truncated. At
    // 99.5 with a coefficient of 0.1 that is 99, then 89.1, so 89 copper is enough. Without a
    // buyer the coefficient starts at 0.
    if (GameHooks::instance->getMoney() < std::trunc((1 - coefficient) * std::floor(listPrice))) {
        return PurchaseResult::MoneyShort;
    }
    // A count of 0 gets past this line, so callers have to deal with it themselves.
    if (count < 0 || stock < count) {
        return PurchaseResult::LimitReached;
    }
    return fits(itemId, count) ? PurchaseResult::Ok : PurchaseResult::BackpackFull;
}

void announceBackpack() {
    postEvent(GameCustomEvent::UPDATE_BACK_PACK);
    postEvent(GameCustomEvent::UPDATE_BACKPACK_LAYOUT);
}

void announceStall() {
    postEvent(GameCustomEvent::UPDATE_HUSHI_MARKET_VIEW);
    postEvent(GameCustomEvent::UPDATE_BACK_PACK);
}

template <class Goods>
std::vector<Goods> copiesOf(const std::map<int, Goods>& goods) {
    std::vector<Goods> copies;
    copies.reserve(goods.size());
    for (const auto& [id, entry] : goods) {
        copies.push_back(entry);
    }
    return copies;
}

}  // namespace

// Each game's start makes it afresh: a game started after another in the same process finds nothing of the last.
void ShopSystem::init() {
    // emplace destroys the former system and builds the new one in the same storage, so pointers
    // to entries of the old one must not outlive this call.
    static std::optional<ShopSystem> system;
    instance = &system.emplace();
}

void ShopSystem::loadMutualMarketSplitJson(const Json& table) {
    for (const Json& row : table.items()) {
        const std::optional<int> key = rowKey(row, "mutualMarketLimits", "level");
        if (!key) {
            continue;
        }
        MutualMarketPriceEntry limits{.level = *key,
                                      .max = row["max"].asInt(),
                                      .goodsAmountMax = row["goodsAmountMax"].asInt(),
                                      .base = row["base"].asDouble(),
                                      .entries = {}};
        // The splits keep the order of the table. getUploadItemPrice walks them from the back and
        // needs their amounts to ascend.
        for (const Json& split : row["entries"].items()) {
            limits.entries.push_back({split["amount"].asInt(), split["modifier"].asDouble()});
        }
        marketLimits[limits.level] = limits;
    }
}

// Changes nothing. The order of the checks decides which refusal the player gets when several
// apply: a full backpack is reported before a lack of money, and that before the town level.
PurchaseResult ShopSystem::checkBuy(int itemId, int count) const {
    const Item* goods = ItemProvider::instance->getTemplate(itemId);
    if (!goods || count < 0) {
        return PurchaseResult::NoSuchGoods;
    }
    if (!fits(itemId, count)) {
        return PurchaseResult::BackpackFull;
    }
    // The product is taken in 64 bits, since count times price can exceed an int and would then
    // compare wrongly.
    if (GameHooks::instance->getMoney() < std::int64_t{count} * goods->price.money) {
        return PurchaseResult::MoneyShort;
    }
    if (GameHooks::instance->townLevel < goods->purchaseLevel) {
        return PurchaseResult::LevelTooLow;
    }
    // buyCount is what is left of the limit, not what has been bought: buyItem counts it down.
    if (goods->buyLimit != Item::kUnlimited && goods->buyCount < count) {
        return PurchaseResult::LimitReached;
    }
    for (const ItemAmount& part : goods->price.items) {
        if (Backpack::instance->getUsableAmountByItemId(part.itemId) < std::int64_t{count} * part.amount) {
            return PurchaseResult::PriceItemsShort;
        }
    }
    return PurchaseResult::Ok;
}

PurchaseResult ShopSystem::buyItem(int itemId, int count) {
    // All refusals come before the first change, because nothing below is rolled back.
    if (const PurchaseResult refusal = checkBuy(itemId, count); refusal != PurchaseResult::Ok) {
        return refusal;
    }
    Item& goods = *ItemProvider::instance->getTemplate(itemId);
    for (const ItemAmount& part : goods.price.items) {
        Backpack::instance->takeFromUsableSlots(part.itemId, count * part.amount);
    }
    showToast(fmt::format("买到了{}×{}！", goods.name, count));
    RequestHooks::instance->buyItem(itemId, count);
    Backpack::instance->putAndClean(ItemProvider::instance->spawnItemWithAmount(itemId, count));
    GameHooks::instance->addMoney(-count * goods.price.money, false, true);
    announceBackpack();
    MissionSystem::instance->buy(itemId, count);
    GameHooks::instance->backpackCheckPending = true;
    if (goods.buyLimit != Item::kUnlimited) {
        goods.buyCount -= count;
    }
    postEvent(GameCustomEvent::UPDATE_NPC_SHOP_AMOUNT);
    return PurchaseResult::Ok;
}

void ShopSystem::sellItem(Item* item, int count) {
    // The quota lives in the item's template, shared by all stacks of that item, while the amount
    // and the price come from the stack being sold.
    Item* quotas = item ? ItemProvider::instance->getTemplate(item->itemId) : nullptr;
    if (!quotas || !ItemProvider::instance->isSellable(item->type) || count < 1 || item->amount < count) {
        return;
    }
    const bool limited = quotas->sellLimit != Item::kUnlimited;
    if (limited && quotas->sellCount < count) {
        return;
    }
    // addMoney returns true when it refuses the sum. It therefore comes first: on a refusal
    // nothing has been sent and the stack is still whole.
    const bool refused = GameHooks::instance->addMoney(count * item->sellPrice.money, false, true);
    if (refused) {
        return;
    }
    RequestHooks::instance->sellItem(item->uniqueId + 1, count);
    item->amount -= count;
    Backpack::instance->callbackUpdate(item, true);
    announceBackpack();
    // The id is read from the template, so nothing here touches the stack after callbackUpdate has
    // dealt with its new amount.
    MissionSystem::instance->sell(quotas->itemId, count);
    if (limited) {
        quotas->sellCount -= count;
    }
}

// If find yields no stack, the null check of the other overload ends the sale.
void ShopSystem::sellItem(int uniqueId, int count) { sellItem(Backpack::instance->find(uniqueId), count); }

// Counts the entries that the town's level already allows. Entries whose item has no template are
// left out.
int ShopSystem::getEntryPurchaseAmountByNpcId(int npcId) const {
    const std::vector<ShopEntry>* entries = findValue(npcShopEntries, npcId);
    if (!entries) {
        return 0;
    }
    return static_cast<int>(std::ranges::count_if(*entries, [](const ShopEntry& entry) {
        const Item* goods = ItemProvider::instance->getTemplate(entry.itemId);
        return goods && goods->purchaseLevel <= GameHooks::instance->townLevel;
    }));
}

void ShopSystem::addNightMarketEntry(NightMarketGoods goods) { nightMarketGoods[goods.id] = std::move(goods); }

// The pointer leads into the map: edits through it change the stored lot, and it dies with
// resetNightMarket.
NightMarketGoods* ShopSystem::getNightMarketEntryById(int goodsId) { return findValue(nightMarketGoods, goodsId); }

std::vector<NightMarketGoods> ShopSystem::getNightMarketEntries() const { return copiesOf(nightMarketGoods); }

PurchaseResult ShopSystem::buyNightMarketGoods(int goodsId, int count) {
    const NightMarketGoods* goods = getNightMarketEntryById(goodsId);
    if (!goods) {
        return PurchaseResult::NoSuchGoods;
    }
    const PurchaseResult result =
        checkMarketPurchase(goods->itemId, count, goods->amount, goods->discount * goods->originalPrice * count,
                            CharacterSystem::instance->getCurrentCard());
    if (result != PurchaseResult::Ok) {
        return result;
    }
    // A count of 0 that passes the check gets a toast and no request, yet the result is still Ok.
    if (count == 0) {
        showToast("购买数量不能为0。");
    } else {
        RequestHooks::instance->buyNightMarketGoods(nightMarketStall.buildingId, nightMarketStall.mapId, goodsId,
                                                    count);
    }
    return result;
}

void ShopSystem::resetNightMarket() {
    nightMarketGoods.clear();
    nightMarketStall = {};
}

void ShopSystem::setMutualMarketBuildingId(int buildingId, int mapId, int level) {
    mutualMarketStall = {.mapId = mapId, .buildingId = buildingId, .level = level};
}

void ShopSystem::addMutualMarketEntry(MutualMarketGoods goods) { mutualMarketGoods[goods.id] = std::move(goods); }

MutualMarketGoods* ShopSystem::getMutualMarketEntryById(int goodsId) { return findValue(mutualMarketGoods, goodsId); }

std::vector<MutualMarketGoods> ShopSystem::getMutualMarketEntries() const {
    std::vector<MutualMarketGoods> left = copiesOf(mutualMarketGoods);
    // Sold-out listings are dropped from the copy alone. They stay in the map, where
    // getMutualMarketEntryById still finds them.
    std::erase_if(left, [](const MutualMarketGoods& goods) { return goods.remainingItemAmount < 1; });
    return left;
}

PurchaseResult ShopSystem::buyMutualMarketGoods(int goodsId, int count, CharacterCard* card) {
    const MutualMarketGoods* goods = getMutualMarketEntryById(goodsId);
    // A listing of nothing is turned away here, before its amount becomes the divisor below.
    if (!goods || goods->itemAmount < 1) {
        return PurchaseResult::NoSuchGoods;
    }
    // Divided as real numbers, so the fraction survives until the whole sum is floored: 3 of 4
    // pieces listed at 10 come to 7.5, checked as 7.
    const double unitPrice = static_cast<double>(goods->totalPrice) / goods->itemAmount;
    const PurchaseResult result =
        checkMarketPurchase(goods->itemId, count, goods->remainingItemAmount, unitPrice * count,
                            card ? card : CharacterSystem::instance->getCurrentCard());
    if (result == PurchaseResult::Ok) {
        RequestHooks::instance->buyMutualMarketGoods(mutualMarketStall.buildingId, mutualMarketStall.mapId, goodsId,
                                                     count);
    }
    return result;
}

int ShopSystem::stallSlotCount() const {
    const MutualMarketPriceEntry* limits = stallLimits();
    return limits ? limits->goodsAmountMax : 0;
}

int ShopSystem::moneyBoxCap() const {
    const int* cap = findValue(moneyBoxCapacity, mutualMarketStall.level);
    return cap ? *cap : 0;
}

// Null for a level without a row, as may be the case before a stall is set. The callers turn that
// into 0 or an empty band.
const MutualMarketPriceEntry* ShopSystem::stallLimits() const {
    return findValue(marketLimits, mutualMarketStall.level);
}

PriceBand ShopSystem::getUploadItemPrice(int itemId, int count) const {
    const MutualMarketPriceEntry* limits = stallLimits();
    const Item* item = ItemProvider::instance->getTemplate(itemId);
    if (!limits || !item) {
        return {};
    }
    // Each unit above a threshold takes that threshold's share off the whole.
    double discount = 0;
    int units = count;
    // From the highest threshold down, with units cut to each one passed, so a unit counts only at
    // the highest threshold below it. Take splits of 10 at 0.01 and 20 at 0.02, and 25 pieces
    // selling at 100: 5 × 0.02 plus 10 × 0.01 is 0.2, and the middle price 0.8 × 2500 = 2000.
    for (auto split = limits->entries.rbegin(); split != limits->entries.rend(); ++split) {
        if (units > split->amount) {
            discount += split->modifier * (units - split->amount);
            units = split->amount;
        }
    }
    const double middle = std::floor((1 - discount) * (static_cast<double>(count) * item->sellPrice.money));
    // The band lies evenly around the middle, apart from rounding: a base of 0.5 and a middle of
    // 2000 give 1000 to 3000.
    return {.middle = wholeCopper(middle),
            .minimum = wholeCopper(std::floor(limits->base * middle)),
            .maximum = wholeCopper(std::floor((2 - limits->base) * middle))};
}

int ShopSystem::getMaxUploadableItemCount(int itemId) const {
    const MutualMarketPriceEntry* limits = stallLimits();
    return limits ? std::min(limits->max, Backpack::instance->getUsableAmountByItemId(itemId)) : 0;
}

PurchaseResult ShopSystem::uploadMutualMarketGoods(int itemId, int amount, int totalPrice, int goodsId) {
    const Item* item = ItemProvider::instance->getTemplate(itemId);
    if (!item) {
        return PurchaseResult::NoSuchGoods;
    }
    // Kept until the confirmation, when mutualUploadCallback turns it into a listing. The goods
    // stay in the backpack until then.
    pendingUpload = MutualMarketGoods{.id = goodsId,
                                      .itemId = itemId,
                                      .itemAmount = amount,
                                      .totalPrice = totalPrice,
                                      .remainingItemAmount = amount,
                                      .name = item->name,
                                      .frameName = item->frameName};
    // An id already in use means replacing that listing. Its delisting is sent before the new
    // upload, and it needs room in the backpack for the old listing's unsold goods.
    if (mutualMarketGoods.contains(goodsId)) {
        if (const PurchaseResult refusal = delistMutualMarketGoods(goodsId); refusal != PurchaseResult::Ok) {
            return refusal;
        }
    }
    RequestHooks::instance->uploadMutualMarketGoods(mutualMarketStall.buildingId, mutualMarketStall.mapId, itemId,
                                                    amount, totalPrice, goodsId);
    return PurchaseResult::Ok;
}

PurchaseResult ShopSystem::delistMutualMarketGoods(int goodsId) {
    const MutualMarketGoods* goods = getMutualMarketEntryById(goodsId);
    if (!goods) {
        return PurchaseResult::NoSuchGoods;
    }
    // Only the unsold pieces come back, so only they need room. The entry itself stays until
    // mutualDelistCallback.
    if (!fits(goods->itemId, goods->remainingItemAmount)) {
        return PurchaseResult::BackpackFull;
    }
    RequestHooks::instance->delistingMutualMarketGoods(goodsId);
    return PurchaseResult::Ok;
}

void ShopSystem::mutualUploadCallback() {
    // Taking the pending listing out makes a repeated confirmation harmless: the goods leave the
    // backpack once.
    const std::optional<MutualMarketGoods> listed = std::exchange(pendingUpload, std::nullopt);
    if (!listed) {
        return;
    }
    addMutualMarketEntry(*listed);
    Backpack::instance->takeFromUsableSlots(listed->itemId, listed->itemAmount);
    MissionSystem::instance->uploadMutualMarketGoods(listed->itemId, listed->itemAmount);
    announceStall();
}

// A copy, since the goods may be the very entry that this erases.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
void ShopSystem::mutualDelistCallback(MutualMarketGoods goods) {
    Backpack::instance->putAndClean(
        ItemProvider::instance->spawnItemWithAmount(goods.itemId, goods.remainingItemAmount));
    mutualMarketGoods.erase(goods.id);
    announceStall();
}

void ShopSystem::resetMutualMarket() {
    mutualMarketGoods.clear();
    mutualMarketStall = {};
    // Dropped with the rest, so a confirmation that comes after the reset lists nothing and takes
    // nothing from the backpack.
    pendingUpload.reset();
}

}  // namespace kyv
