/*
 * Sends developer commands; the three below clearData put the player's own id, taken from
 * userId(), before their other arguments.
 */
#include "net/WSManager.h"
#include "views/guides/NoviceGuideMgr.h"

namespace kyv {

// The parameter hides the userId() method, so the id sent is the caller's. The locally saved guide
// progress is wiped without waiting for a reply.
void WSManager::clearData(int userId) {
    NoviceGuideMgr::getInstance()->clearAllSavedInfo();
    request(WSCommand::DEV_RESET, userId);
}

void WSManager::devTp(int a, int b, int c) { request(WSCommand::DEV_TP, userId(), a, b, c); }
void WSManager::devMission(int missionId) { request(WSCommand::DEV_MISSION, userId(), missionId); }
void WSManager::sendDebugLog(const std::string& text) { request(WSCommand::DEV_LOG, userId(), text); }

}  // namespace kyv
