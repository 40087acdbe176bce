// The bulletin board and the night market.

#include "net/WSManager.h"

namespace kyv {

void WSManager::processGetBulletinBoardItemList(const std::string&) { NOT_BUILT("trade"); }
void WSManager::processGetNightMarketGoodsList(const std::string&) { NOT_BUILT("trade"); }
void WSManager::processBuyNightMarketGoodsCallback(const std::string&) { NOT_BUILT("trade"); }

}  // namespace kyv
