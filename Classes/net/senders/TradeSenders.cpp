#include "net/WSManager.h"

namespace kyv {

void WSManager::buyItem(int itemId, int amount) { request(WSCommand::BUY_ITEM, itemId, amount); }
void WSManager::sellItem(int wireSlot, int amount) { request(WSCommand::SELL_ITEM, wireSlot, amount); }
void WSManager::getTradeList() { request(WSCommand::GET_TRADE_LIST); }
void WSManager::buyNightMarketGoods(int buildingId, int mapId, int goodsId, int amount) {
    request(WSCommand::BUY_NIGHT_MARKET_GOODS, buildingId, mapId, goodsId, amount);
}
void WSManager::uploadMutualMarketGoods(int buildingId, int mapId, int itemId, int amount, int price, int stall) {
    request(WSCommand::UPLOAD_MUTUAL_MARKET_GOODS, buildingId, mapId, itemId, amount, price, stall);
}
void WSManager::buyMutualMarketGoods(int buildingId, int mapId, int goodsId, int amount) {
    request(WSCommand::BUY_MUTUAL_MARKET_GOODS, buildingId, mapId, goodsId, amount);
}
void WSManager::delistingMutualMarketGoods(int goodsId) { request(WSCommand::DE_LISTING_MUTUAL_MARKET_GOODS, goodsId); }
void WSManager::getMutualMarketMoneyBox(int buildingId, int ownerUserId) {
    request(WSCommand::GET_MUTUAL_MARKET_MONEY_BOX_DATA, buildingId, ownerUserId);
}
void WSManager::receiveMarketBoxMoney(int marketId, int amount) {
    request(WSCommand::TAKE_MUTUAL_MARKET_MONEY_BOX, marketId, amount);
}

}  // namespace kyv
