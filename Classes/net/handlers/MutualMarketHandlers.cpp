// The player-to-player market: listings, purchases, delistings and the money box.

#include "net/WSManager.h"

namespace kyv {

void WSManager::processUploadMutualMarketGoods(const std::string&) { NOT_BUILT("trade"); }
void WSManager::processGetMutualMarketGoodsList(const std::string&) { NOT_BUILT("trade"); }
void WSManager::processDelistMutualMarketGoods(const std::string&) { NOT_BUILT("trade"); }
void WSManager::processBuyMutualMarketGoodsCallback(const std::string&) { NOT_BUILT("trade"); }
void WSManager::processDelistingMutualMarketGoodsCallback(const std::string&) { NOT_BUILT("trade"); }
void WSManager::processGetMutualMarketBoxMoney(const std::string&) { NOT_BUILT("trade"); }

}  // namespace kyv
