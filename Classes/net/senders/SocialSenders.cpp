/*
 * Sends the requests about the team, parties, the notice boards and visits to other players. All
 * but one consist of a single request call with a fixed number of arguments; partyInvitation
 * builds its text by hand because its guest list varies in length. The visit requests find their
 * answers in the matching WSManager process methods, which update VisitSystem and mark the map for
 * reloading.
 */
#include "net/WSManager.h"

namespace kyv {

void WSManager::partyInvitation(int kind, int startSeconds, const std::vector<int>& userIds) {
    // The start is widened to 64 bits before the multiplication: 1700000000 times 1000 is
    // 1700000000000, far beyond a 32-bit int.
    std::string text = formatRequest(WSCommand::PARTY_INVITATION, kind, std::int64_t{startSeconds} * 1000);
    // Each guest becomes one more comma-separated argument, so ids 7 and 9 append ",7,9". An empty
    // list still sends the invitation, with just the kind and the time.
    for (const int guest : userIds) {
        text += fmt::format(",{}", guest);
    }
    send(text);
}

void WSManager::getSocialTeamData() { request(WSCommand::GET_TEAM_DATA); }
void WSManager::getTeamMember() { request(WSCommand::GET_ZOVIRUVE_MEMBER); }
void WSManager::invitaFriend(int userId) { request(WSCommand::TEAM_INVITATION, userId); }
void WSManager::handleTeamInvita(int invitationId, int answer) {
    request(WSCommand::HANDLE_TEAM_INVITATION, invitationId, answer);
}
void WSManager::handleTeamVote(int voteId, int answer) { request(WSCommand::HANDLE_TEAM_VOTE, voteId, answer); }
void WSManager::getInvitationList() { request(WSCommand::GET_TEAM_INVITATION); }
void WSManager::getVoteList() { request(WSCommand::GET_VOTE_RESULT); }
void WSManager::removeTeamMember(int userId) { request(WSCommand::REMOVE_TEAM_MEMBER, userId); }
void WSManager::teamTransfer(int userId) { request(WSCommand::TEAM_TRANSFER, userId); }
void WSManager::setTeamName(const std::string& name) { request(WSCommand::SET_TEAM_NAME, name); }
void WSManager::setTeamSignature(const std::string& signature) {
    request(WSCommand::SET_ZOVIRUVE_SIGNATURE, signature);
}
void WSManager::getMemberPermission(int userId) { request(WSCommand::GET_MEMBER_PERMISSION, userId); }
// The permission is named by a text key, and one call changes one key for one member.
void WSManager::setMemberPermission(int userId, const std::string& key, int allowed) {
    request(WSCommand::SET_TEAM_PERMISSION, userId, key, allowed);
}
void WSManager::GetOwnerPermissions() { request(WSCommand::GET_OWNER_PERMISSIONS); }
void WSManager::GetTeamLog() { request(WSCommand::GET_TEAM_LOG); }
void WSManager::getRecycleList() { request(WSCommand::GET_RECYCLE_LIST); }
void WSManager::RecycleAll() { request(WSCommand::RECYCLE_ALL); }
void WSManager::recycleSingle(int entryId) { request(WSCommand::RECYCLE_VISITING_RECYCLE, entryId); }
void WSManager::enterGatheringPlace(int mapId, int buildingId) {
    request(WSCommand::ENTER_ZOVIRUVE, mapId, buildingId);
}
void WSManager::getOtherMemberPos() { request(WSCommand::GET_ZOVIRUVE_POSITION); }
void WSManager::exitGatheringPlace() { request(WSCommand::EXIT_ZOVIRUVE); }
// Sends the same command as exitGatheringPlace, so the server cannot tell the two calls apart.
void WSManager::leaveZoviruve() { request(WSCommand::EXIT_ZOVIRUVE); }
void WSManager::visitZoviruveMember(int userId) { request(WSCommand::VISIT_ZOVIRUVE_MEMBER, userId); }
void WSManager::getZoviruvePermissions() { request(WSCommand::GET_PERMISSIONS); }
// The answer goes before the party id, the reverse of handleTeamInvita and handleTeamVote.
void WSManager::agreePartyInvitation(int answer, int partyId) {
    request(WSCommand::AGREE_PARTY_INVITATION, answer, partyId);
}
void WSManager::startParty(int partyId) { request(WSCommand::START_PARTY, partyId); }
void WSManager::endParty(int partyId) { request(WSCommand::END_PARTY, partyId); }
void WSManager::bulletinBoardConversion(int offerId) { request(WSCommand::BULLETIN_BOARD_CONVERSION, offerId); }
void WSManager::invitedEat(int boardId, int mapId) { request(WSCommand::INVITED_EAT, boardId, mapId); }
void WSManager::setSignBoard(int signId, int mapId, const std::string& text) {
    request(WSCommand::SET_SIGN_BOARD, signId, mapId, text);
}
// A reply that holds an object sets the current target; anything else is reported as no target
// found.
void WSManager::getVisitingUserInformation(int mapId, int dockId) {
    request(WSCommand::GET_VISITING_USER_INFORMATION, mapId, dockId);
}
void WSManager::getVisitingFriendInformation(int mapId, int dockId, std::uint64_t friendUserId) {
    request(WSCommand::GET_VISITING_FRIEND_INFORMATION, mapId, dockId, static_cast<int>(friendUserId));
}
// Takes a card, not a task: the task's id comes with the reply, which also marks the card as away.
void WSManager::StartVisitingTask(int cardId) { request(WSCommand::START_VISITING_TASK, cardId); }
// Takes the task id that the reply to StartVisitingTask brought. The stored target is cleared when
// the answer is "OK", not when this is sent.
void WSManager::startVisiting(int taskId) { request(WSCommand::START_VISITING, taskId); }
// The map is marked for reloading once "OK" comes back, so the caller should not expect the town
// to change at once.
void WSManager::stopVisiting() { request(WSCommand::STOP_VISITING); }
void WSManager::finishVisitingTask(int taskId) { request(WSCommand::FINISH_VISITING_TASK, taskId); }
// A valid reply replaces the stored history as a whole; entries are not merged.
void WSManager::getVisitingHistoryList() { request(WSCommand::GET_VISITING_HISTORY_LIST); }
void WSManager::getGameBoxPlayerList() { request(WSCommand::GET_GAMEBOX_PLAYER_LIST); }
void WSManager::getFriendList(int a) { request(WSCommand::GET_FRIEND_LIST, a); }

}  // namespace kyv
