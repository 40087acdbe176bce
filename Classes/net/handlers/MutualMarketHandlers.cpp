// The player-to-player market: listings, purchases, delistings and the money box.

#include "engine/io/Json.h"
#include "foundation/Fields.h"
#include "foundation/events/EventMgr.h"
#include "net/WSManager.h"
#include "net/handlers/MarketPurchase.h"
#include "systems/game/GameHooks.h"
#include "systems/items/Backpack.h"
#include "systems/items/ItemProvider.h"
#include "systems/missions/MissionSystem.h"
#include "systems/shops/MarketPrices.h"
#include "systems/shops/ShopSystem.h"
#include "systems/visits/VisitSystem.h"

namespace kyv {
namespace {

// The record holds no name or icon; whoever shows the listing must fill them from the catalogue,
// as the goods list does.
MutualMarketGoods readListing(const Json& record) {
    return {.id = record["id"].asInt(),
            .itemId = record["itemId"].asInt(),
            .itemAmount = record["itemAmount"].asInt(),
            .totalPrice = record["totalPrice"].asInt(),
            .remainingItemAmount = record["remainingItemAmount"].asInt()};
}

void give(int itemId, int amount) {
    Backpack::instance->putAndClean(ItemProvider::instance->spawnItemWithAmount(itemId, amount));
}

/// The buyer's side of a purchase from a stall.
void payForListing(const MutualMarketGoods& goods, int amount) {
    give(goods.itemId, amount);
    // The total price is for the whole lot, so the charge needs the lot's size beside the amount
    // bought, as well as the share saved on this item.
    const std::int64_t charge =
        market::stallCharge(goods.totalPrice, goods.itemAmount, amount, tradeCoefficient(goods.itemId));
    // The charge is 64 bits wide and is capped at INT_MAX before the cast, so its negative still
    // fits an int.
    GameHooks::instance->addMoney(-static_cast<int>(std::min<std::int64_t>(charge, INT_MAX)), false, true);
    // Buying at a host's stall also counts towards two kinds of mission, which a purchase outside
    // a visit does not.
    if (VisitSystem::instance->isGuest()) {
        MissionSystem::instance->outboundShopping();
        MissionSystem::instance->friendMutualMarketBuy();
    }
}

}  // namespace

void WSManager::processUploadMutualMarketGoods(const std::string& payload) {
    if (payload == "OK") {
        ShopSystem::instance->mutualUploadCallback();
    }
}

void WSManager::processGetMutualMarketGoodsList(const std::string& payload) {
    const Json list = Json::parse(payload);
    // Checked before the clear below, so a reply that is no array leaves the listings held so far
    // in place.
    if (!list.isArray()) {
        return logRejected(WSCommand::GET_MUTUAL_MARKET_GOODS_LIST, payload);
    }
    ShopSystem::instance->mutualMarketGoods.clear();
    for (const Json& record : list.items()) {
        MutualMarketGoods goods = readListing(record);
        const Item* item = ItemProvider::instance->getTemplate(goods.itemId);
        // One unknown item costs only its own listing; the others are still added.
        if (!item) {
            log::warning("a stall lists item {}, which the catalogue does not have", goods.itemId);
            continue;
        }
        goods.name = item->name;
        goods.frameName = item->frameName;
        ShopSystem::instance->addMutualMarketEntry(std::move(goods));
    }
}

void WSManager::processDelistMutualMarketGoods(const std::string& payload) {
    const Json record = Json::parse(payload);
    // The listing must be held here by its id; the amounts handed to the callback are then those
    // of the reply, not of the held entry.
    if (!record.isObject() || !ShopSystem::instance->getMutualMarketEntryById(record["id"].asInt())) {
        return logRejected(WSCommand::DE_LISTING_MUTUAL_MARKET_GOODS, payload);
    }
    ShopSystem::instance->mutualDelistCallback(readListing(record));
}

// The amount in the reply is what was bought, not what is left.
void WSManager::processBuyMutualMarketGoodsCallback(const std::string& payload) {
    const std::optional<MarketPurchase> purchase = MarketPurchase::parse(payload);
    ShopSystem& shop = *ShopSystem::instance;
    // Points at the shop's own entry, so the subtraction below changes the listing itself. It is
    // null for an unreadable reply as well as for an unknown id.
    MutualMarketGoods* goods = purchase ? shop.getMutualMarketEntryById(purchase->body["id"].asInt()) : nullptr;
    const int bought = purchase ? purchase->body["remainingItemAmount"].asInt() : 0;
    // Everything is checked before the first change, so a rejected reply gives no goods, takes no
    // money and leaves the listing alone.
    if (!goods || bought < 1 || goods->itemAmount < 1) {
        return logRejected(WSCommand::BUY_MUTUAL_MARKET_GOODS_CALLBACK, payload);
    }
    // Purchases by other players arrive here too. They only shrink the listing; goods and money
    // move for this player's own.
    if (purchase->buyerId == GameHooks::instance->userId) {
        // Must come before the listing is changed, since it reads the entry that may be erased
        // below.
        payForListing(*goods, bought);
    }
    // More than is left empties the listing as all of it would.
    if (bought >= goods->remainingItemAmount) {
        // With 10 left, buying 10 or 12 removes the listing, while buying 4 leaves 6.
        shop.mutualMarketGoods.erase(goods->id);
    } else {
        goods->remainingItemAmount -= bought;
    }
    postEvent(GameCustomEvent::UPDATE_HUSHI_MARKET_VIEW);
}

// A guest watches a host's listing go; the host's goods do not come to the guest, whose backpack only the server fills.
void WSManager::processDelistingMutualMarketGoodsCallback(const std::string& payload) {
    const std::optional<int> goodsId = parseIntInRange(payload, 0, INT_MAX);
    if (!goodsId) {
        return logRejected(WSCommand::DE_LISTING_MUTUAL_MARKET_GOODS_CALLBACK, payload);
    }
    // Both events below go out whether or not the listing was held here.
    ShopSystem::instance->mutualMarketGoods.erase(*goodsId);
    postEvent(GameCustomEvent::UPDATE_HUSHI_MARKET_VIEW);
    postEvent(GameCustomEvent::UPDATE_BACK_PACK);
}

void WSManager::processGetMutualMarketBoxMoney(const std::string& payload) {
    const std::optional<int> copper = parseIntInRange(payload, 0, INT_MAX);
    if (!copper) {
        return logRejected(WSCommand::GET_MUTUAL_MARKET_MONEY_BOX_DATA, payload);
    }
    // The reply is the box's whole content and replaces the held amount. 0 is in range and shows
    // an empty box.
    ShopSystem::instance->moneyBox = *copper;
    postEvent(GameCustomEvent::UPDATE_HUSHI_MONEY_VIEW);
}

}  // namespace kyv
