#include "net/WSManager.h"

namespace kyv {

void WSManager::processBuyProduct(const std::string&) { NOT_BUILT("trade"); }
void WSManager::processedHaveMonthCard(const std::string&) { NOT_BUILT("trade"); }
void WSManager::processedMonthCardDaily(const std::string&) { NOT_BUILT("trade"); }
void WSManager::processGetProductLimit(const std::string&) { NOT_BUILT("trade"); }

// The card-draw model reads this reply itself.
void WSManager::processCharacterCardPoolLottery(const std::string&) {}

}  // namespace kyv
