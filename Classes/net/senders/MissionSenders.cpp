/*
 * Sends the requests about NPCs, card dialogue and missions. Apart from submitTreasures, which
 * shifts two numbers, the arguments go out exactly as given, so ids, kinds and progress values
 * must be right at the call site. Nothing is stored here, and a request changes no local mission
 * state by itself.
 */
#include "net/WSManager.h"

namespace kyv {

void WSManager::getNpcList() { request(WSCommand::GET_NPC_LIST); }
void WSManager::talk(int npcId) { request(WSCommand::TALK, npcId); }
void WSManager::talkCard(int cardId) { request(WSCommand::TALK_CARD, cardId); }
void WSManager::requestNpcGifts(int npcId) { request(WSCommand::REQUEST_NPC_GIFTS, npcId); }
// The slot goes before the NPC and is already in wire numbering, so no 1 is added.
void WSManager::sendNpcgift(int wireSlot, int npcId) { request(WSCommand::SEND_NPC_GIFTS, wireSlot, npcId); }
void WSManager::changeNpcTalkProgress(int npcId, int progress) {
    request(WSCommand::CHANGE_NPC_TALK_PROGRESS, npcId, progress);
}
// Has the same shape as changeNpcTalkProgress; the command alone tells the server whether the id
// is a card's or an NPC's.
void WSManager::changeCardTalkProgress(int cardId, int progress) {
    request(WSCommand::CHANGE_CARD_TALK_PROGRESS, cardId, progress);
}
// A partner is named by kind and id together, so the two must be passed as a pair.
void WSManager::taskDialogue(int partnerKind, int partnerId, int missionId) {
    request(WSCommand::TASK_DIALOGUE, partnerKind, partnerId, missionId);
}
void WSManager::taskDialogueProgress(int missionId, int finishTarget, int finishScript) {
    request(WSCommand::TASK_DIALOGUE_PROGRESS, missionId, finishTarget, finishScript);
}
void WSManager::submitItem(int itemId, int amount, int one, int speakerId, int missionId) {
    request(WSCommand::SUBMIT_ITEM, itemId, amount, one, speakerId, missionId);
}
// The two shifts go in opposite directions: the slot is counted from 0 here and from 1 on the
// wire, the position the other way round. Slot 0 and position 1 are sent as 1 and 0.
void WSManager::submitTreasures(int slot, int position, int museumId, int mapId) {
    request(WSCommand::SUBMIT_TREASURES, slot + 1, position - 1, museumId, mapId);
}
void WSManager::acceptMission(int missionId) { request(WSCommand::ACCEPT_MISSION, missionId); }
void WSManager::finishMission(int missionId) { request(WSCommand::FINISH_MISSION, missionId); }
void WSManager::getFinishMissionList() { request(WSCommand::GET_FINISH_MISSION_LIST); }
void WSManager::getMissionList() { request(WSCommand::GET_MISSION_LIST); }
// The list is sent as text the caller has already put together. Setting it goes through
// requestUnlessGuest, reading it back does not.
void WSManager::setMissionTrackingList(const std::string& list) {
    requestUnlessGuest(WSCommand::SET_MISSION_TRACKING_LIST, list);
}
void WSManager::getMissionTrackingList() { request(WSCommand::GET_MISSION_TRACKING_LIST); }
void WSManager::getDailyMission() { request(WSCommand::GET_DAILY_MISSION); }
void WSManager::takeDialogueApprove(int missionId, int answer) {
    request(WSCommand::DIALOGUE_APPROVE, missionId, answer);
}

}  // namespace kyv
