// The bulletin board and the night market.

#include "engine/io/Json.h"
#include "foundation/Fields.h"
#include "foundation/events/EventMgr.h"
#include "net/WSManager.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/cards/SkillSystem.h"
#include "systems/game/GameHooks.h"
#include "systems/items/Backpack.h"
#include "systems/items/ItemProvider.h"
#include "systems/missions/MissionSystem.h"
#include "systems/shops/MarketPrices.h"
#include "systems/shops/ShopSystem.h"
#include "systems/visits/VisitSystem.h"

namespace kyv {
namespace {

// Used for both sides of a billboard offer, what it costs and what it pays, so the two always have
// the same shape.
BillboardExchange::Goods goodsOf(const Json& record) {
    BillboardExchange::Goods goods{.townExp = record["cityExp"].asInt(),
                                   .money = record["money"].asInt(),
                                   .diamond = record["rechargeableCoin"].asInt(),
                                   .items = {}};
    for (const Json& stack : record["itemList"].items()) {
        goods.items.push_back({stack["itemId"].asInt(), stack["amount"].asInt()});
    }
    return goods;
}

// Builds one lot from a record, or none when its item is unknown, since the name comes from the
// item's template.
std::optional<NightMarketGoods> lotOf(const Json& record) {
    const int itemId = record["itemId"].asInt();
    const Item* item = ItemProvider::instance->getTemplate(itemId);
    if (!item) {
        log::warning("night-market goods {} of unknown item {} are skipped", record["id"].asInt(), itemId);
        return std::nullopt;
    }
    NightMarketGoods goods{.id = record["id"].asInt(),
                           .itemId = itemId,
                           .amount = record["amount"].asInt(),
                           .originalPrice = record["originalPrice"].asInt(),
                           .discount = record["discount"].asDouble(),
                           .total = 0,
                           .name = item->name,
                           .frameName = fmt::format("item_{}", itemId)};
    // Filled in last, as the price is derived from the original price, the amount and the discount
    // set above; until then total is 0.
    goods.total = market::lotPrice(goods.originalPrice, goods.amount, goods.discount);
    return goods;
}

/// The buyer's own side of a confirmed night purchase: the goods, the copper and the missions.
void receiveLot(const NightMarketGoods& goods, int amount) {
    Backpack::instance->putAndClean(ItemProvider::instance->spawnItemWithAmount(goods.itemId, amount));
    const CharacterCard* buyer = CharacterSystem::instance->getCurrentCard();
    // Without a current card the coefficient is 0, and the purchase still goes through.
    double coefficient = buyer ? buyer->getTradeCoefficient() : 0;
    SkillSystem::instance->checkMutualMarketBuy(goods.itemId, coefficient, buyer);
    const std::int64_t charge = market::nightCharge(goods.discount, goods.originalPrice, amount, coefficient);
    // The 64-bit charge is capped before it is narrowed and negated: 3000000000 is taken as
    // 2147483647, where a plain cast would not keep the value.
    GameHooks::instance->addMoney(-static_cast<int>(std::min<std::int64_t>(charge, std::numeric_limits<int>::max())),
                                  false, true);
    MissionSystem::instance->nightMarketTradeCount();
    if (VisitSystem::instance->isGuest()) {
        MissionSystem::instance->outboundShopping();
    }
}

}  // namespace

void WSManager::processGetBulletinBoardItemList(const std::string& payload) {
    // While the player is a guest, the board's offers are ignored without a log line.
    if (VisitSystem::instance->isGuest()) {
        return;
    }
    const Json offers = Json::parse(payload);
    if (!offers.isArray()) {
        return logRejected(WSCommand::GET_BULLETIN_BOARD_ITEM_LIST, payload);
    }
    for (const Json& offer : offers.items()) {
        GameHooks::instance->addBillboardExchange(
            {.id = offer["id"].asInt(), .cost = goodsOf(offer["input"]), .reward = goodsOf(offer["reward"])});
    }
}

void WSManager::processGetNightMarketGoodsList(const std::string& payload) {
    const Json lots = Json::parse(payload);
    // Refused before the clearing below, so an unreadable reply leaves the goods as they were.
    if (!lots.isArray()) {
        return logRejected(WSCommand::GET_NIGHT_MARKET_GOODS_LIST, payload);
    }
    ShopSystem& shop = *ShopSystem::instance;
    // The list is complete: lots that it does not name disappear from the shop.
    shop.nightMarketGoods.clear();
    for (const Json& record : lots.items()) {
        if (std::optional<NightMarketGoods> goods = lotOf(record)) {
            shop.addNightMarketEntry(std::move(*goods));
        }
    }
}

// Applies a sale to the shared lot, whoever the buyer is. The payload is the buyer's id, a comma
// and a JSON object with the lot's id and the amount sold.
void WSManager::processBuyNightMarketGoodsCallback(const std::string& payload) {
    const Fields fields = Fields::first(2, payload);
    const std::optional<std::int64_t> buyer = parseInt64(fields[0]);
    const Json sale = Json::parse(fields[1]);
    if (!buyer || !sale.isObject()) {
        return logRejected(WSCommand::BUY_NIGHT_MARKET_GOODS_CALLBACK, payload);
    }
    ShopSystem& shop = *ShopSystem::instance;
    NightMarketGoods* goods = shop.getNightMarketEntryById(sale["id"].asInt());
    const int amount = sale["amount"].asInt();
    // An unknown lot or an amount below 1 ends here. A zero or negative amount would otherwise
    // leave the stock unchanged or raise it.
    if (!goods || amount < 1) {
        return log::warning("a night-market sale of {} of goods {} is skipped", amount, sale["id"].asInt());
    }
    // Only the buyer's own client receives the goods and pays; for others the sale just lowers the
    // stock. It runs before the lot is reduced or erased, because goods refers to the shop's own
    // entry.
    if (*buyer == GameHooks::instance->userId) {
        receiveLot(*goods, amount);
    }
    // A sale of more than is left is the server's word that the lot is gone.
    if (amount >= goods->amount) {
        shop.nightMarketGoods.erase(goods->id);
    } else {
        // What is left is priced as a lot of its own, so that the grid and the dialog show what it costs now.
        goods->amount -= amount;
        // Needs the reduced amount: of 10 pieces with 3 sold, the price is worked out for 7.
        goods->total = market::lotPrice(goods->originalPrice, goods->amount, goods->discount);
    }
    // Sent after the stock has changed, so that the view reads the new amounts and prices.
    postEvent(GameCustomEvent::UPDATE_NIGHT_MARKET_VIEW);
}

}  // namespace kyv
