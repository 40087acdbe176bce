/*
 * Asks for the contents of a map, for the lists of maps and portals, and for the data of single
 * buildings. The methods hold no state and return nothing; the two visiting queries are answered
 * in WSManager's processGetVisitingTaskList and processGetLastVisitingTime. Five queries, such as
 * those for rooms and box contents, go through requestUnlessGuest instead of request, so keep that
 * choice when changing one.
 */
#include "net/WSManager.h"

namespace kyv {

void WSManager::getMap(int mapId) { request(WSCommand::GET_MAP, mapId); }
void WSManager::getMapScopeList(int mapId) { request(WSCommand::GET_MAP_SCOPE_LIST, mapId); }
void WSManager::getFarmList(int mapId) { request(WSCommand::GET_FARM_LIST, mapId); }
void WSManager::getFlowerList(int mapId) { request(WSCommand::GET_FLOWER_LIST, mapId); }
void WSManager::getTreeList(int mapId) { request(WSCommand::GET_TREE_LIST, mapId); }
// Rocks are requested under the command for multi-block resources; there is no command with rock
// in its name here.
void WSManager::getRockList(int mapId) { request(WSCommand::GET_MULTI_BLOCK_RESOURCE_LIST, mapId); }
void WSManager::getGrassList(int mapId) { request(WSCommand::GET_GRASS_LIST, mapId); }
void WSManager::getPickableList(int mapId) { request(WSCommand::GET_PICKABLE_LIST, mapId); }
// The enum is sent as its number, so the values of ItemType are part of the protocol and
// renumbering them would change what is asked for.
void WSManager::getBuildingList(int mapId, ItemType type) {
    request(WSCommand::GET_BUILDING_LIST, mapId, static_cast<int>(type));
}
void WSManager::getCatchCrabsTaskList(int mapId) { request(WSCommand::GET_CATCH_CRABS_TASK_LIST, mapId); }
void WSManager::getTreeStumpList(int mapId) { request(WSCommand::GET_TREE_STUMP_LIST, mapId); }
void WSManager::getHangingDecorationList(int mapId) { request(WSCommand::GET_HANGING_DECORATION_LIST, mapId); }
void WSManager::getHangerMap(int mapId) { request(WSCommand::GET_HANGER_MAP, mapId); }
void WSManager::getCarpetPositionList(int mapId) { requestUnlessGuest(WSCommand::GET_CARPET_POSITION_LIST, mapId); }
// Takes no map id, unlike most of the list queries above, so the request does not say which map is
// meant.
void WSManager::getHuntingTrapList() { request(WSCommand::GET_HUNTER_TASK_LIST); }
void WSManager::getMineList(int mapId) { request(WSCommand::GET_MINE_CAVES_MAP, mapId); }
// The number behind WSEcho goes on the wire, so its values must stay in step with the server.
void WSManager::sendEcho(WSEcho value) { request(WSCommand::ECHO, static_cast<int>(value)); }
void WSManager::initMap() { request(WSCommand::INIT_MAP); }
void WSManager::getMapIdList() { request(WSCommand::GET_MAP_ID_LIST); }
void WSManager::getPortalList() { request(WSCommand::GET_PORTAL_LIST); }
// The constant is spelled MAO; search for that spelling when following the command.
void WSManager::getMineMapIdList() { request(WSCommand::GET_MINE_CAVES_MAO_ID_LIST); }
void WSManager::getBoxPositionList() { request(WSCommand::GET_BOX_POSITION_LIST); }
void WSManager::getItemInbox(int boxId) { requestUnlessGuest(WSCommand::GET_ITEM_INBOX, boxId); }
// From here the building goes before the map in most of the two-id queries. Both are ints, so a
// swapped pair compiles and asks about the wrong place.
void WSManager::getTrough(int buildingId, int mapId) { request(WSCommand::GET_TROUGH, buildingId, mapId); }
void WSManager::getFeedBin(int buildingId, int mapId) { request(WSCommand::GET_FEED_BIN, buildingId, mapId); }
void WSManager::getRoom(int buildingId, int mapId) { requestUnlessGuest(WSCommand::GET_ROOM, buildingId, mapId); }
void WSManager::getLimitRoom(int buildingId, int mapId) {
    requestUnlessGuest(WSCommand::GET_LIMIT_ROOM, buildingId, mapId);
}
void WSManager::getTreasures(int buildingId, int mapId) { request(WSCommand::GET_TREASURES, buildingId, mapId); }
void WSManager::getSignBoard(int buildingId, int mapId) { request(WSCommand::GET_SIGN_BOARD, buildingId, mapId); }
// The map comes first here, against the order of the neighbouring methods. A valid reply replaces
// the whole task list, so records missing from it are dropped.
void WSManager::getVisitingTaskList(int mapId, int buildingId) {
    request(WSCommand::GET_VISITING_TASK_LIST, mapId, buildingId);
}
// The reply is expected as a bare decimal number, not JSON.
void WSManager::getLastVisitingTime() { request(WSCommand::GET_LAST_VISITING_TIME); }
// The table id precedes the map id, and the command says DATA where the method says List.
void WSManager::getTableList(int tableId, int mapId) { request(WSCommand::GET_TABLE_DATA, tableId, mapId); }
void WSManager::getBedList(int mapId) { request(WSCommand::GET_BED_DATA_LIST, mapId); }
void WSManager::getNightMarketGoodsList(int buildingId, int mapId) {
    request(WSCommand::GET_NIGHT_MARKET_GOODS_LIST, buildingId, mapId);
}
void WSManager::getMutualMarketGoodsList(int buildingId, int mapId) {
    request(WSCommand::GET_MUTUAL_MARKET_GOODS_LIST, buildingId, mapId);
}
// Uses requestUnlessGuest, while the two market queries above it, with the same arguments, do not.
void WSManager::getBulletinBoardItemList(int buildingId, int mapId) {
    requestUnlessGuest(WSCommand::GET_BULLETIN_BOARD_ITEM_LIST, buildingId, mapId);
}

}  // namespace kyv
