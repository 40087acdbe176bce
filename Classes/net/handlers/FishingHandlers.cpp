#include "net/WSManager.h"

namespace kyv {

void WSManager::processFishingCallback(const std::string&) { NOT_BUILT("animals"); }
void WSManager::processFinishFishing(const std::string&) { NOT_BUILT("animals"); }
void WSManager::processCancelFishCallback(const std::string&) { NOT_BUILT("animals"); }
void WSManager::processCatchCrabsCallback(const std::string&) { NOT_BUILT("animals"); }
void WSManager::processGetCatchCrabsTaskList(const std::string&) { NOT_BUILT("animals"); }
void WSManager::processFinishCatching(const std::string&) { NOT_BUILT("animals"); }

}  // namespace kyv
