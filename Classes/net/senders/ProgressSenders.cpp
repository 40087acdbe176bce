/*
 * Sends the requests about the city, collections, achievements, guides and unread marks. Every
 * method passes its arguments unchanged to request, with no guest check at this level, no local
 * copy and no range check. A caller that needs a limit on a level, a count or a name has to apply
 * it before the call.
 */
#include "net/WSManager.h"

namespace kyv {

void WSManager::getCity() { request(WSCommand::GET_CITY); }
void WSManager::getLevelLimitMoneyData(int level) { request(WSCommand::GET_CITY_MONEY_LIMIT, level); }
void WSManager::getPlayerUpgradePrompt(int level) { request(WSCommand::GET_UPGRADE_UNLOCK_PROP_PROMPT, level); }
void WSManager::getSeedCount() { request(WSCommand::GET_SEED_COUNT); }
void WSManager::changeUserName(const std::string& name) { request(WSCommand::CHANGE_USERNAME, name); }
void WSManager::getCollectionData() { request(WSCommand::GET_COLLECTION_MAP); }
void WSManager::getCollectionMissionData() { request(WSCommand::GET_COLLECTION_MISSION_DATA_LIST); }
void WSManager::getCollectionReceivedReward() { request(WSCommand::GET_COLLECTION_MISSION_STATE_LIST); }
// Despite the "set" in its name, this sends the command to receive a reward, and it takes a
// mission id.
void WSManager::setCollectionMissionReward(int missionId) {
    request(WSCommand::RECEIVE_COLLECTION_MISSION_REWARD, missionId);
}
// The single-item collection has its own commands for data, state and reward; do not mix them with
// the collection mission ones above.
void WSManager::getCollectionSingleData() { request(WSCommand::GET_SINGLE_ITEM_COLLECTION_MISSION_LIST); }
void WSManager::getCollectioinSingleRewardList() { request(WSCommand::GET_SINGLE_ITEM_COLLECTION_MISSION_STATE); }
// Takes a collection id, not the mission id that setCollectionMissionReward wants.
void WSManager::setCollectionSingleReward(int collectionId) {
    request(WSCommand::RECEIVE_SINGLE_ITEM_COLLECTION_MISSION_REWARD, collectionId);
}
void WSManager::getAchievementData() { request(WSCommand::GET_ACHIEVEMENT_LIST); }
void WSManager::receiveAchievement(int achievementId) { request(WSCommand::RECEIVE_ACHIEVEMENT_ITEMS, achievementId); }
void WSManager::getGuideTipsReward(int tipId) { request(WSCommand::GET_PROMPT_GUIDANCE_REWARDS, tipId); }
// All four numbers travel in every call, so a caller changing just the progress must still supply
// the current count and maximum.
void WSManager::setNoviceGuide(int guideId, int progress, int count, int maximum) {
    request(WSCommand::SET_NOVICE_GUIDE, guideId, progress, count, maximum);
}
void WSManager::getNoviceGuide() { request(WSCommand::GET_NOVICE_GUIDE); }
// The key goes as text and the value as a number; neither is checked against a known set.
void WSManager::setUnread(const std::string& key, int value) { request(WSCommand::SET_UNREAD, key, value); }
void WSManager::getUnread() { request(WSCommand::GET_UNREAD); }
void WSManager::getNewArrivalList() { request(WSCommand::GET_NEW_STORE_NPC_NAMES); }

}  // namespace kyv
