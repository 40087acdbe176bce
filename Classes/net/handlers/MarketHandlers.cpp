#include "net/WSManager.h"

namespace kyv {

void WSManager::processGetTradeList(const std::string&) { NOT_BUILT("trade"); }
void WSManager::processGetBulletinBoardItemList(const std::string&) { NOT_BUILT("trade"); }
void WSManager::processGetNightMarketGoodsList(const std::string&) { NOT_BUILT("trade"); }
void WSManager::processBuyNightMarketGoodsCallback(const std::string&) { NOT_BUILT("trade"); }
void WSManager::processUploadMutualMarketGoods(const std::string&) { NOT_BUILT("trade"); }
void WSManager::processGetMutualMarketGoodsList(const std::string&) { NOT_BUILT("trade"); }
void WSManager::processDelistMutualMarketGoods(const std::string&) { NOT_BUILT("trade"); }
void WSManager::processBuyMutualMarketGoodsCallback(const std::string&) { NOT_BUILT("trade"); }
void WSManager::processDelistingMutualMarketGoodsCallback(const std::string&) { NOT_BUILT("trade"); }
void WSManager::processGetMutualMarketBoxMoney(const std::string&) { NOT_BUILT("trade"); }

}  // namespace kyv
