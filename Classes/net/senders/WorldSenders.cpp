#include "actors/animals/HuntingTrap.h"
#include "actors/player/Player.h"
#include "net/WSManager.h"
#include "world/objects/props/Crabcage.h"

namespace kyv {
namespace {

/// Towards zero. The position may have come from the server, so it need not fit.
int wholePixels(float position) {
    constexpr float kFarthest = 2e9f;
    return std::isnan(position) ? 0 : static_cast<int>(std::clamp(position, -kFarthest, kFarthest));
}

}  // namespace

void WSManager::sendPlayerPos(float x, float y) {
    if (Player::instance->pos != Player::instance->lastCheckPos) {
        sendPlayerPosJumpMap(x, y);
    }
}

void WSManager::sendPlayerPosJumpMap(float x, float y) {
    Player::instance->setServerMoveTimer(0);
    request(WSCommand::MOVE, wholePixels(x), wholePixels(y));
    Player::instance->setLastCheckPos(x, y);
}

void WSManager::useItem(int slot, int col, int row, int dir) {
    // The game counts up, right, down, left; this request counts up, down, left, right.
    constexpr std::array kWireDirection{0, 3, 1, 2};
    request(WSCommand::USE_TOOL, slot + 1, col, row,
            kWireDirection[static_cast<unsigned>(dir) % kWireDirection.size()]);
}

void WSManager::finishCatching(int cageId, Crabcage* cage) {
    request(WSCommand::FINISH_CATCHING, cageId);
    cageRetrieveReplyQueue.push(cage);
}

void WSManager::finishHungtingTrap(int trapId, HuntingTrap* trap) {
    request(WSCommand::FINISH_HUNTER_TASK, trapId);
    trapRetrieveReplyQueue.push(trap);
}

void WSManager::getPosition() { request(WSCommand::GET_POSITION); }
void WSManager::useItemWithCard(int cardId, int slot) { request(WSCommand::USE_ITEM_WITH_CARD, cardId, slot + 1); }
void WSManager::pickUp(int dropId) { request(WSCommand::PICK_UP, dropId); }
void WSManager::treeFell(int treeId, int side) { request(WSCommand::THE_TREE_FELL, treeId, side == 0 ? 3 : 2); }
void WSManager::harvest(int col, int row) { request(WSCommand::HARVEST, col, row); }
void WSManager::finishFishing(int fishingId) { request(WSCommand::FINISH_FISHING, fishingId); }
void WSManager::cancelFishing(int cardId) { request(WSCommand::CANCEL_FISHING, cardId); }
void WSManager::getKnockAnimal(int animalId) { request(WSCommand::KNOCK_ANIMAL, animalId); }
void WSManager::pettingAnimals(int animalId) { request(WSCommand::PETTING_ANIMALS, animalId); }
void WSManager::changeMapBlock(int col, int row, int blockType) {
    request(WSCommand::CHANGE_MAP_BLOCK, col, row, blockType & 0xff);
}
void WSManager::clearHangingDecoration(int decorId) { request(WSCommand::CLEAR_HANGING_DECORATION, decorId); }
void WSManager::clearCoatHanger(int col, int row) { request(WSCommand::CLEAR_COAT_HANGER, col, row); }
void WSManager::refresh(int firstCol, int firstRow, int lastCol, int lastRow) {
    request(WSCommand::REFRESH, firstCol, firstRow, lastCol, lastRow);
}
void WSManager::tp(int mapId, int targetId) { request(WSCommand::SEND_TO_MAP, mapId, targetId); }
void WSManager::getStateSync(int a, int b, int c) { request(WSCommand::STATE_SYNC, a, b, c); }
void WSManager::birdsTroubleUpdate() { requestUnlessGuest(WSCommand::BIRDS_TROUBLE_UPDATE); }
void WSManager::getWeatherTime() { request(WSCommand::GET_WEATHER_TIME); }
void WSManager::getUnlockedScope() { request(WSCommand::GET_UNLOCKED_SCOPE); }
void WSManager::unlockScope(int scopeId) { request(WSCommand::UNLOCK_SCOPE, scopeId); }

}  // namespace kyv
