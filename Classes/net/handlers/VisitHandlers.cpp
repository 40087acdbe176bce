#include "net/WSManager.h"

namespace kyv {

void WSManager::processGetVisitingUserInformation(const std::string&) { NOT_BUILT("social"); }
void WSManager::processStartVisitingTask(const std::string&) { NOT_BUILT("social"); }
void WSManager::processGetVisitingTaskList(const std::string&) { NOT_BUILT("social"); }
void WSManager::processStartVisiting(const std::string&) { NOT_BUILT("social"); }
void WSManager::processStopVisiting(const std::string&) { NOT_BUILT("social"); }
void WSManager::processGetVisitingHistoryList(const std::string&) { NOT_BUILT("social"); }
void WSManager::processGetLastVisitingTime(const std::string&) { NOT_BUILT("social"); }

}  // namespace kyv
