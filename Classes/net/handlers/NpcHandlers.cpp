#include "net/WSManager.h"

namespace kyv {

void WSManager::processGetNpcList(const std::string&) { NOT_BUILT("townsfolk"); }
void WSManager::processSendCharacterCardGifts(const std::string&) { NOT_BUILT("townsfolk"); }
void WSManager::processRequestGifts(const std::string&) { NOT_BUILT("townsfolk"); }
void WSManager::processInvitedEat(const std::string&) { NOT_BUILT("townsfolk"); }
void WSManager::processDialogueApprove(const std::string&) { NOT_BUILT("townsfolk"); }

}  // namespace kyv
