#include "net/WSManager.h"

namespace kyv {

void WSManager::processGetTeamData(const std::string&) { NOT_BUILT("social"); }
void WSManager::processTeamDataCallback(const std::string&) { NOT_BUILT("social"); }
void WSManager::processGetTeamMemberData(const std::string&) { NOT_BUILT("social"); }
void WSManager::processGetInvitionList(const std::string&) { NOT_BUILT("social"); }
void WSManager::processGetVoteResultList(const std::string&) { NOT_BUILT("social"); }
void WSManager::processGetTeamLog(const std::string&) { NOT_BUILT("social"); }
void WSManager::processGetMemberPermission(const std::string&) { NOT_BUILT("social"); }
void WSManager::processGetOwnerPermissions(const std::string&) { NOT_BUILT("social"); }
void WSManager::processGetZoviruvePermissions(const std::string&) { NOT_BUILT("social"); }
void WSManager::processUpdateZoviruvePermissions(const std::string&) { NOT_BUILT("social"); }
void WSManager::processVisitZoviruveMember(const std::string&) { NOT_BUILT("social"); }
void WSManager::processRecycleSingle(const std::string&) { NOT_BUILT("social"); }

}  // namespace kyv
