#include "net/WSManager.h"

namespace kyv {

void WSManager::processGetGameBoxPlayerList(const std::string&) { NOT_BUILT("townsfolk"); }
void WSManager::processEnterGameBox(const std::string&) { NOT_BUILT("townsfolk"); }
void WSManager::processGameBoxMoveCallBack(const std::string&) { NOT_BUILT("townsfolk"); }
void WSManager::processTransmittingCallBack(const std::string&) { NOT_BUILT("townsfolk"); }
void WSManager::processExitGameBoxCallBack(const std::string&) { NOT_BUILT("townsfolk"); }
void WSManager::processPlayerGatheringPlacePosCallback(const std::string&) { NOT_BUILT("social"); }
void WSManager::processOtherMemberPos(const std::string&) { NOT_BUILT("social"); }
void WSManager::processOtherMemberPosCallback(const std::string&) { NOT_BUILT("social"); }

}  // namespace kyv
