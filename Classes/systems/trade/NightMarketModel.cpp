/*
 * Keeps the night-market lots and the player-market listings, sends the five market requests and
 * turns reply text into list entries. A request changes nothing here: it goes out through
 * `RequestHooks`, and the lists move only when the answer is handed to the matching `processed…`
 * method. Each reader rewrites its list first and posts its event last, so a view that redraws on
 * the event finds the new state. Getters hand out copies, so a view has to fetch again after an
 * event.
 */
#include "systems/trade/NightMarketModel.h"
#include "systems/game/RequestHooks.h"

#include "engine/io/Json.h"

namespace kyv {

// Built on the first call and kept until the process ends, so the lists outlive any one view until
// `clearData` empties them.
NightMarketModel* NightMarketModel::getInstance() {
    static NightMarketModel model;
    return &model;
}

// No event goes out, so a view that is open keeps what it has drawn until the next reply.
void NightMarketModel::clearData() {
    nightGoods_.clear();
    stallGoods_.clear();
}

void NightMarketModel::processedGetNightMarketGoodsList(const std::string& text) {
    // Emptied before the reply is read: a reply without records leaves no lots, and the event
    // below still goes out.
    nightGoods_.clear();
    const Json lots = Json::parse(text);
    for (const Json& record : lots.items()) {
        nightGoods_.push_back({.id = record["id"].asInt(),
                               .itemId = record["itemId"].asInt(),
                               .amount = record["amount"].asInt(),
                               .originalPrice = record["originalPrice"].asInt(),
                               .discount = record["discount"].asDouble(),
                               .total = 0,
                               .name = {},
                               .frameName = {}});
    }
    sendEvent(NightMarketEvent::UPDATE_NIGHT_MARKET_GOODS_LIST_VIEW);
}

void NightMarketModel::processedBuyNightMarketGoodsCallBack(const std::string& text) {
    // What precedes the first comma, the buyer, is not used.
    const std::string_view reply = text;
    // Only the first comma splits, since the JSON has commas of its own. In
    // `7,{"itemId":5,"amount":2}` it stands at 1, and the JSON is read from 2 on.
    const std::size_t comma = reply.find(',');
    const Json sale = Json::parse(comma == std::string_view::npos ? reply : reply.substr(comma + 1));
    for (NightMarketGoods& goods : nightGoods_) {
        if (goods.itemId == sale["itemId"].asInt()) {
            // The reply's values are set, not subtracted, so reading the same reply twice gives
            // the same lot. If no lot has the item, the list stays as it was.
            goods.amount = sale["amount"].asInt();
            goods.originalPrice = sale["originalPrice"].asInt();
            goods.discount = sale["discount"].asDouble();
        }
    }
    sendEvent(NightMarketEvent::UPDATE_NIGHT_MARKET_GOODS_LIST_VIEW);
}

void NightMarketModel::processedGetMutualMarketGoodsList(const std::string& text) {
    const Json listings = Json::parse(text);
    // Two replies of three listings leave six entries, because the list is not emptied here.
    for (const Json& record : listings.items()) {
        stallGoods_.push_back({.id = 0,
                               .itemId = record["itemId"].asInt(),
                               .itemAmount = record["itemAmount"].asInt(),
                               .totalPrice = record["totalPrice"].asInt(),
                               .remainingItemAmount = record["remainingItemAmount"].asInt(),
                               .name = {},
                               .frameName = {}});
    }
    sendEvent(NightMarketEvent::UPDATE_MARKET_GOODS_LIST_VIEW);
}

// The building goes before the map in all five requests. Both are plain ints, so swapped arguments
// would still compile.
void NightMarketModel::reqYeshiGetGoods(int buildingId, int mapId) {
    RequestHooks::instance->request(WSCommand::GET_NIGHT_MARKET_GOODS_LIST, buildingId, mapId);
}

void NightMarketModel::reqYeshiBuyGoods(int buildingId, int mapId, int goodsId) {
    RequestHooks::instance->request(WSCommand::BUY_NIGHT_MARKET_GOODS, buildingId, mapId, goodsId);
}

void NightMarketModel::reqHushiMarketData(int buildingId, int mapId) {
    RequestHooks::instance->request(WSCommand::GET_MUTUAL_MARKET_GOODS_LIST, buildingId, mapId);
}

void NightMarketModel::reqHushiBuyGoods(int buildingId, int mapId, int goodsId) {
    RequestHooks::instance->request(WSCommand::BUY_MUTUAL_MARKET_GOODS, buildingId, mapId, goodsId);
}

void NightMarketModel::reqHushiShangjiaGoods(int buildingId, int mapId, int itemId, int amount) {
    RequestHooks::instance->request(WSCommand::UPLOAD_MUTUAL_MARKET_GOODS, buildingId, mapId, itemId, amount);
}

}  // namespace kyv
