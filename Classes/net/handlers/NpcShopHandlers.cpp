// The NPC shops' daily quotas.

#include "net/WSManager.h"

namespace kyv {

void WSManager::processGetTradeList(const std::string&) { NOT_BUILT("trade"); }

}  // namespace kyv
