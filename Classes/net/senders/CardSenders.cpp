/*
 * Sends the requests about character cards: squads, stats, accessories, hotel rooms and sleep.
 * Every method passes one command to request and stores nothing locally. Slots come in two
 * numberings: a parameter named slot is raised by one before sending, while a wireSlot goes out as
 * it is.
 */
#include "net/WSManager.h"

namespace kyv {

void WSManager::getCharacterCardList() { request(WSCommand::GET_CHARACTER_CARD_LIST); }
void WSManager::getCharacterCardQueue() { request(WSCommand::GET_CHARACTER_CARD_QUEUE); }
// The squads arrive as ready-made text, so its layout is the caller's duty; nothing here checks
// it.
void WSManager::setCharacterCardQueue(const std::string& squads, int current) {
    request(WSCommand::SET_CHARACTER_CARD_QUEUE, squads, current);
}
void WSManager::getCurrentCard() { request(WSCommand::GET_CURRENT_CARD); }
void WSManager::setCurrentCard(int cardId, int squad) { request(WSCommand::SET_CURRENT_CARD, cardId, squad); }
void WSManager::setPlayerAvatar(int cardId) { request(WSCommand::CHANGE_AVATAR, cardId); }
void WSManager::cardUpgrade(int cardId) { request(WSCommand::CARD_UPGRADE, cardId); }
// The card id goes last, after the four stats. All five are ints, so the order at the call site
// has to match exactly.
void WSManager::saveCardProperty(int build, int stamina, int trade, int craft, int cardId) {
    request(WSCommand::MODIFY_STATS_CARD_SWITCH_LIST, build, stamina, trade, craft, cardId);
}
// The command differs in name from the method, so search for GET_CARD_DISABLE to follow this
// request.
void WSManager::getLeaveSquad() { request(WSCommand::GET_CARD_DISABLE); }
void WSManager::getStageAllData() { request(WSCommand::GET_STAGE_LIST); }
void WSManager::sendCharacterCardGifts(int a, int b) { request(WSCommand::SEND_CHARACTER_CARD_GIFTS, a, b); }
void WSManager::requestCardGifts(int a) { request(WSCommand::REQUEST_CHARACTER_CARD_GIFTS, a); }
// The caller counts slots from 0 and the wire from 1: slot 0 is sent as 1, slot 2 as 3.
void WSManager::equitAccessory(int cardId, int slot) { request(WSCommand::WEAR_TREASURES, cardId, slot + 1); }
void WSManager::unequipAccessory(int cardId) { request(WSCommand::UNLOAD_TREASURES, cardId); }
// No offset is added here, unlike equitAccessory; passing a slot counted from 0 would name the
// neighbouring one.
void WSManager::upgradeAccessory(int accessoryId, int wireSlot) {
    request(WSCommand::TREASURE_UPGRADE, accessoryId, wireSlot);
}
void WSManager::upgradeAcdessoryLevel(int accessoryId, const std::string& feed) {
    request(WSCommand::TREASURE_ADD_EXP, accessoryId, feed);
}
// Takes a slot counted from 0, so the first slot is sent as 1.
void WSManager::addAccessory(int slot) { request(WSCommand::ITEM_ADD_TREASURES_LIST, slot + 1); }
void WSManager::getTreasureList() { request(WSCommand::GET_TREASURE_LIST); }
void WSManager::checkIn(int cardId, int houseId, int mapId, int room) {
    request(WSCommand::CHECK_IN, cardId, houseId, mapId, room);
}
void WSManager::cardCheckOut(int cardId) { request(WSCommand::CARD_CHECK_OUT, cardId); }
void WSManager::renewalPostRoom(int hotelId, int mapId, int room, int days) {
    request(WSCommand::RENEWAL_POST_ROOM, hotelId, mapId, room, days);
}
void WSManager::getPostRandomCharacter(int a, int b) { request(WSCommand::GET_POST_RANDOM_CHARACTER, a, b); }
void WSManager::sleep(int mapId, int bedId, int cardId, int place) {
    request(WSCommand::SLEEP, mapId, bedId, cardId, place);
}
void WSManager::wakeUp(int mapId, int bedId, int cardId) { request(WSCommand::WAKE_UP, mapId, bedId, cardId); }
void WSManager::isSleep() { request(WSCommand::GET_SLEEP_TASK_LIST); }

}  // namespace kyv
