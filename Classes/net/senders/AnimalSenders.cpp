/*
 * Turns animal actions and queries into requests, each made of one WSCommand and its arguments in
 * wire order. The methods keep no state, check nothing and return nothing, so a caller learns no
 * outcome from the call itself.
 */
#include "net/WSManager.h"

namespace kyv {

void WSManager::buyAnimal(int animalId, int amount) { request(WSCommand::BUY_ANIMAL, animalId, amount); }
void WSManager::placeAnimal(int mapId, int houseId) { request(WSCommand::PLACE_ANIMAL, mapId, houseId); }
void WSManager::harvestAnimal(int animalId) { request(WSCommand::HARVEST_ANIMAL, animalId); }
// The house goes before the map here, the reverse of placeAnimal. Both are plain ints, so the
// compiler would not notice a swap.
void WSManager::addFeed(int houseId, int mapId, int wireSlot, int amount) {
    request(WSCommand::ADD_FEED, houseId, mapId, wireSlot, amount);
}
void WSManager::addFeedBin(int granaryId, int mapId, int wireSlot, int amount) {
    request(WSCommand::ADD_FEED_BIN, granaryId, mapId, wireSlot, amount);
}
void WSManager::updateThrough(int houseId, int mapId) { request(WSCommand::UPDATE_TROUGH, houseId, mapId); }
// wireSlot is passed on unchanged, so the caller must already have it in the server's numbering.
void WSManager::hatch(int wireSlot, int houseId, int mapId) { request(WSCommand::HATCH, wireSlot, houseId, mapId); }
void WSManager::finishHatch(int hatchId) { request(WSCommand::FINISH_HATCH, hatchId); }
void WSManager::redeemMeat(int wireSlot, int amount) { request(WSCommand::REDEEM_ANIMAL_MEAT, wireSlot, amount); }
void WSManager::harvestEgg(int a, int b) { request(WSCommand::HARVEST_EGG, a, b); }
void WSManager::switchProduct(int a, int b) { request(WSCommand::SWITCH_PRODUCT, a, b); }
void WSManager::getAnimalList() { request(WSCommand::GET_ANIMAL_LIST); }
// This list and the follow list go through requestUnlessGuest, while getAnimalList uses plain
// request.
void WSManager::getHatchTaskList() { requestUnlessGuest(WSCommand::GET_HATCH_TASK_LIST); }
void WSManager::getFollowList() { requestUnlessGuest(WSCommand::GET_FOLLOW_LIST); }

}  // namespace kyv
