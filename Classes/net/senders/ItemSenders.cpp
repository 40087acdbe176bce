/*
 * Sends the requests about crafting, the backpack, boxes and tables. Crafting and building
 * upgrades also leave a handle to their job in craftReplyQueue, the one piece of state touched
 * here; the other methods just send. Plain slots are raised by one on the way out, wire slots are
 * not.
 */
#include "net/WSManager.h"

namespace kyv {

// The job is queued right after its request, in the same queue that upgradeBuilding uses, so
// entries stand in sending order: make A, then upgrade B, appends A, B. The weak pointer does not
// keep the job alive, so whoever takes it out must lock it and handle an expired one.
void WSManager::make(int cardId, int recipeId, int count, int mapId, int buildingId, std::weak_ptr<CraftQueue> job) {
    request(WSCommand::MAKE, cardId, recipeId, count, mapId, buildingId);
    craftReplyQueue.push(std::move(job));
}

// Has no count parameter: a fixed 1 is sent as the last argument, whereas make sends its count
// third. The push is needed here too, or the shared queue would lack an entry for this request.
void WSManager::upgradeBuilding(int cardId, int recipeId, int mapId, int buildingId, std::weak_ptr<CraftQueue> job) {
    request(WSCommand::UPGRADE_BUILDING, cardId, recipeId, mapId, buildingId, 1);
    craftReplyQueue.push(std::move(job));
}

void WSManager::getBackpack() { request(WSCommand::GET_BACKPACK); }
void WSManager::getSortBackpack() { request(WSCommand::BACKPACK_ONE_KEY_SORT); }
void WSManager::unlockBackpackGrid() { request(WSCommand::UNLOCK_BACKPACK_GRID, userId()); }
// Both slots are counted from 0 by the caller: moving 0 to 5 is sent as 1, 6.
void WSManager::moveItem(int fromSlot, int toSlot) { request(WSCommand::MOVE_ITEM, fromSlot + 1, toSlot + 1); }
void WSManager::destroyItem(int slot) { request(WSCommand::DESTROY_ITEM, slot + 1); }
void WSManager::destroyBoxItem(int boxId, int slot) { request(WSCommand::DESTROY_BOX_ITEM, boxId, slot + 1); }
// Only the two slots are shifted; the box id and the amount go out as given.
void WSManager::saveItemInbox(int backpackSlot, int boxId, int boxSlot, int amount) {
    request(WSCommand::SAVE_ITEM_INBOX, backpackSlot + 1, boxId, boxSlot + 1, amount);
}
// The box slot comes first and the backpack slot third, mirroring saveItemInbox, so the source
// leads in both.
void WSManager::fetchItemInbox(int boxSlot, int boxId, int backpackSlot, int amount) {
    request(WSCommand::FETCH_ITEM_INBOX, boxSlot + 1, boxId, backpackSlot + 1, amount);
}
// Both slots must already be in wire numbering, whereas disassemble takes one counted from 0 and
// adds the 1 itself.
void WSManager::assemble(int baitWireSlot, int targetWireSlot) {
    request(WSCommand::ASSEMBLE, baitWireSlot, targetWireSlot);
}
void WSManager::disassemble(int slot) { request(WSCommand::DISASSEMBLE, slot + 1); }
void WSManager::putTableItem(int op, int tableId, int item, int gridCol, int gridRow, int count) {
    request(WSCommand::TABLE, op, tableId, item, gridCol, gridRow, count);
}
void WSManager::getRecycleBoxList(const std::string& list) { request(WSCommand::RECYCLE_ITEMS, list); }
void WSManager::makeFinish(int taskId) { request(WSCommand::MAKE_FINISH, taskId); }
void WSManager::upgradeBuildingFinish(int taskId) { request(WSCommand::UPGRADE_BUILDING_FINISH, taskId); }
void WSManager::makeCancel(int taskId) { request(WSCommand::MAKE_CANCEL, taskId); }
void WSManager::makeAcceleration(int taskId) { request(WSCommand::MAKE_ACCELERATION, taskId); }
// The task and limit lists go through requestUnlessGuest; the history and the recipe ids use plain
// request.
void WSManager::getMakeTaskList() { requestUnlessGuest(WSCommand::GET_MAKE_TASK_LIST); }
void WSManager::getMakeLimitList() { requestUnlessGuest(WSCommand::GET_MAKE_LIMIT_LIST); }
void WSManager::getMakeHistory() { request(WSCommand::GET_MAKE_HISTORY); }
void WSManager::getRecipeIdList() { request(WSCommand::GET_RECIPE_ID_LIST); }

}  // namespace kyv
