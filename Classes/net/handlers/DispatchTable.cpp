// Which handler takes which command.
#include "actors/player/Player.h"
#include "foundation/Fields.h"
#include "foundation/ui/MsgMgr.h"
#include "net/WSManager.h"
#include "systems/achievements/AchievementManager.h"
#include "systems/cards/SleepManager.h"
#include "systems/collection/CollectionSystem.h"
#include "systems/game/GameHooks.h"
#include "systems/items/RecycleManager.h"
#include "systems/mailbox/MailBoxSystem.h"
#include "views/guides/GuideSystemController.h"
#include "world/mines/LightSystemController.h"
#include "world/mines/MineSystemController.h"

namespace kyv {
namespace {

/// A handler of another singleton, which is looked up for each frame since some are made anew by a reset.
template <class System>
std::function<void(const std::string&)> to(void (System::*handler)(const std::string&)) {
    // The closure holds only the member pointer, so the singleton has to exist when a frame
    // arrives, not when the table is built. System is deduced from the argument:
    // &SleepManager::processGetSleepData makes it SleepManager. The requires test then picks
    // getInstance() where the class offers it and the static instance member otherwise. This is
    // settled at compile time, and works because System is a template parameter: the branch that
    // does not fit is discarded instead of failing to compile. A handler must be a non-const
    // method that takes the payload and returns void, or the deduction finds no match.
    return [handler](const std::string& payload) {
        if constexpr (requires { System::getInstance(); }) {
            (System::getInstance()->*handler)(payload);
        } else {
            (System::instance->*handler)(payload);
        }
    };
}

// Handles the direct reply to USE_TOOL, which matters here only when it reports a failure. What a
// tool did to the world comes under a different command, USE_TOOL_CALLBACK, which has its own row
// and goes to processUseToolCallback. The two must stay separate, because that handler expects six
// numbers and would reject the bare word that is tested for here.
void onUseTool(const std::string& payload) {
    // The comparison is exact and covers the whole payload. On "ERROR" the player's wait for a
    // reply is cleared, and any other text leaves the player's state as it was, without a log
    // entry.
    if (payload == "ERROR") {
        Player::instance->clearWaitForReply();
    }
}

// Stores the seed count that the server reports. It is a free function and not a method of
// WSManager because it needs nothing from the connection: its only effect is on GameHooks, which
// is looked up when the reply comes in.
void onSeedCount(const std::string& payload) {
    // The count is read as 64 bits, so a total such as 3000000000, which is beyond the range of a
    // 32-bit int, still arrives whole. The result is optional, which keeps a real count of 0 apart
    // from a payload that holds no number: 0 is stored, the other is rejected.
    const std::optional<std::int64_t> count = parseInt64(payload);
    if (!count) {
        // A rejected reply is logged under its own command and leaves the previous seedCount in
        // place, so a bad frame does not reset the count to zero.
        return logRejected(WSCommand::GET_SEED_COUNT, payload);
    }
    // The reply carries a total and not a change, so it is assigned and not added. After 10 and
    // then 12 the count is 12, and receiving the same reply twice does no harm.
    GameHooks::instance->seedCount = *count;
}

// The payload is itself the message and is shown as it comes, with no parsing and no test for
// words such as "ERROR". Handlers that have to turn a code into a text, as processMakeAcceleration
// does, call showToast themselves and do not go through this function.
void onToast(const std::string& payload) { showToast(payload); }

}  // namespace

// Ties each command in the table to the code that takes its payload, and has to run before frames
// are dispatched. Methods of this class go through own, methods of other singletons through to,
// and the small replies above are entered directly. To add a command, give it one row, with the
// name spelled exactly as in WSCommand. Several commands may share a handler when their payloads
// have the same form: HARVEST and CLEAR_COAT_HANGER both go to processHarvest, and GET_SIGN_BOARD
// and SET_SIGN_BOARD to processGetSignBoard.
void WSManager::bindCallbacks() {
    using enum WSCommand;
    // Wraps a method of this class, with any further arguments fixed in the row. Those arguments
    // let one method serve two commands: processGetRecycleList gets false for GET_RECYCLE_LIST and
    // true for RECYCLE_ALL. Without a flag the pack is empty and the method gets the payload
    // alone. A method with a second parameter needs its value in the row even if its declaration
    // has a default, because default arguments do not apply to calls through a member pointer. The
    // return type Handler gives the different closures one common type, which the table needs.
    const auto own = [this](auto handler, auto... flag) -> Handler {
        // The closure keeps a plain pointer to this object and copies of the flags. That suits a
        // table which is a member of the same object, but a closure must not be used after the
        // WSManager is gone. Copying the table into another WSManager would not rebind it either:
        // the copied rows would still call the methods of the first. The flags are captured by
        // value because the parameters of own are gone once it returns, long before the first
        // frame is handled.
        return [this, handler, flag...](const std::string& payload) { (this->*handler)(payload, flag...); };
    };

    // The assignment replaces the whole table, so a second call gives the same rows and does not
    // add to them. It should not happen from inside a handler, as it destroys the closures held so
    // far, including the one that is running. MAKE and UPGRADE_BUILDING need their rows even where
    // a reply seems unimportant, since each handler takes one entry from the shared
    // craftReplyQueue and a skipped reply would shift the later ones. Four rows are lambdas that
    // ignore the payload, because the arrival of the command is the whole message.
    handlers_ = {
        {MOVE, own(&WSManager::processMove)},
        {GET_MAP, own(&WSManager::processGetMap)},
        {USE_TOOL, onUseTool},
        {HARVEST, own(&WSManager::processHarvest)},
        {MAKE, own(&WSManager::processMake)},
        {MAKE_FINISH, own(&WSManager::processMakeFinish)},
        {FINISH_FISHING, own(&WSManager::processFinishFishing)},
        {FINISH_CATCHING, own(&WSManager::processFinishCatching)},
        {GET_CITY, own(&WSManager::processGetCity)},
        {GET_CHARACTER_CARD_LIST, own(&WSManager::processGetCharacterCardList)},
        {GET_CHARACTER_CARD_QUEUE, own(&WSManager::processGetCharacterCardQueue)},
        {UPGRADE_BUILDING, own(&WSManager::processUpgradeBuilding)},
        {UPGRADE_BUILDING_FINISH, own(&WSManager::processUpgradeBuildingFinish)},
        {GET_BACKPACK, own(&WSManager::processGetBackpack, false)},
        {GET_POSITION, own(&WSManager::processGetPosition)},
        {GET_TREE_LIST, own(&WSManager::processGetTreeList, true)},
        {GET_GRASS_LIST, own(&WSManager::processGetGrassList)},
        {GET_MULTI_BLOCK_RESOURCE_LIST, own(&WSManager::processGetMultiBlockResourceList, false)},
        {GET_FARM_LIST, own(&WSManager::processGetFarmList)},
        {GET_PICKABLE_LIST, own(&WSManager::processGetPickableList)},
        {ITEM_DROP, own(&WSManager::processItemDrop)},
        {FISHING_CALLBACK, own(&WSManager::processFishingCallback)},
        {CATCH_CRABS_CALLBACK, own(&WSManager::processCatchCrabsCallback)},
        {GET_CATCH_CRABS_TASK_LIST, own(&WSManager::processGetCatchCrabsTaskList)},
        {GET_MAKE_TASK_LIST, own(&WSManager::processGetMakeTaskList)},
        {GET_BUILDING_LIST, own(&WSManager::processGetBuildingList)},
        {GET_NPC_LIST, own(&WSManager::processGetNpcList)},
        {BUILDING_BUILD_CALLBACK, own(&WSManager::processBuildingBuildCallback)},
        {GET_TREE_STUMP_LIST, own(&WSManager::processGetStumpList)},
        {SEND_CHARACTER_CARD_GIFTS, own(&WSManager::processSendCharacterCardGifts)},
        {REQUEST_CHARACTER_CARD_GIFTS, own(&WSManager::processRequestGifts)},
        {REQUEST_NPC_GIFTS, own(&WSManager::processRequestGifts)},
        {HATCH, own(&WSManager::processHatch)},
        {FINISH_MISSION, own(&WSManager::processFinishMission)},
        {GET_FINISH_MISSION_LIST, own(&WSManager::processGetFinishMissionList)},
        {GET_MISSION_LIST, own(&WSManager::processGetMissionList)},
        {CLEAR_COAT_HANGER, own(&WSManager::processHarvest)},
        {GET_TREASURES, own(&WSManager::processGetTreasures)},
        {GET_MAP_ID_LIST, own(&WSManager::processGetMapIdList)},
        {GET_PORTAL_LIST, own(&WSManager::processGetPortalList)},
        {CARD_UPGRADE_CALLBACK, own(&WSManager::processCardUpgradeCallback)},
        {ECHO, own(&WSManager::processEcho)},
        {GET_HANGING_DECORATION_LIST, own(&WSManager::processGetHangingDecorationList)},
        {GET_CURRENT_CARD, own(&WSManager::processGetCurrentCard)},
        {GET_FOLLOW_LIST, own(&WSManager::processGetFollowList)},
        {GET_TROUGH, own(&WSManager::processGetTrough)},
        {GET_ANIMAL_LIST, own(&WSManager::processGetAnimalList)},
        {GET_HATCH_TASK_LIST, own(&WSManager::processGetHatchTaskList)},
        {GET_FEED_BIN, own(&WSManager::processGetFeedBin)},
        {GET_TRADE_LIST, own(&WSManager::processGetTradeList)},
        {GET_ROOM, own(&WSManager::processGetRoom)},
        {NEW_NPC_CALLBACK, own(&WSManager::processNewNpcCallback)},
        {NPC_CHECK_IN_CALLBACK, own(&WSManager::processNpcCheckinCallback)},
        {GET_BULLETIN_BOARD_ITEM_LIST, own(&WSManager::processGetBulletinBoardItemList)},
        {INVITED_EAT, own(&WSManager::processInvitedEat)},
        {REWARD_CALLBACK, own(&WSManager::processRewardCallback)},
        {GET_SIGN_BOARD, own(&WSManager::processGetSignBoard)},
        {SET_SIGN_BOARD, own(&WSManager::processGetSignBoard)},
        {BIRDS_TROUBLE_UPDATE_CALLBACK, own(&WSManager::processBirdsTroubleUpdate)},
        {SLEEP, own(&WSManager::processSleep)},
        {GET_SLEEP_TASK_LIST, to(&SleepManager::processGetSleepData)},
        {GET_SEED_COUNT, onSeedCount},
        {TREE_CALLBACK, own(&WSManager::processTreeCallback)},
        {RESOURCE_CALLBACK, own(&WSManager::processResourceCallback)},
        {GET_MISSION_TRACKING_LIST, own(&WSManager::processGetMissionTrackingList)},
        {GET_HANGER_MAP, own(&WSManager::processGetHangerMap)},
        {GET_VISITING_USER_INFORMATION, own(&WSManager::processGetVisitingUserInformation)},
        {START_VISITING_TASK, own(&WSManager::processStartVisitingTask)},
        {GET_VISITING_TASK_LIST, own(&WSManager::processGetVisitingTaskList)},
        {START_VISITING, own(&WSManager::processStartVisiting)},
        {STOP_VISITING, own(&WSManager::processStopVisiting)},
        {GET_LIMIT_ROOM, own(&WSManager::processGetLimitRoom)},
        {GET_NIGHT_MARKET_GOODS_LIST, own(&WSManager::processGetNightMarketGoodsList)},
        {BUY_NIGHT_MARKET_GOODS_CALLBACK, own(&WSManager::processBuyNightMarketGoodsCallback)},
        {UPLOAD_MUTUAL_MARKET_GOODS, own(&WSManager::processUploadMutualMarketGoods)},
        {GET_MUTUAL_MARKET_GOODS_LIST, own(&WSManager::processGetMutualMarketGoodsList)},
        {ID_INFO_CALLBACK, own(&WSManager::processIdInfoCallback)},
        {CHARACTER_CARD_POOL_LOTTERY, own(&WSManager::processCharacterCardPoolLottery)},
        {DE_LISTING_MUTUAL_MARKET_GOODS, own(&WSManager::processDelistMutualMarketGoods)},
        {BUY_MUTUAL_MARKET_GOODS_CALLBACK, own(&WSManager::processBuyMutualMarketGoodsCallback)},
        {DE_LISTING_MUTUAL_MARKET_GOODS_CALLBACK, own(&WSManager::processDelistingMutualMarketGoodsCallback)},
        {BUY_PRODUCT, own(&WSManager::processBuyProduct)},
        {GET_PENDING_REWARD_LIST, own(&WSManager::processedHaveMonthCard)},
        {RECEIVE_PENDING_REWARD, own(&WSManager::processedMonthCardDaily)},
        {GET_ITEM_INBOX, own(&WSManager::processGetItemInbox)},
        {DESTROY_BOX_ITEM, own(&WSManager::processDestroyBoxItem)},
        {GET_CARPET_POSITION_LIST, own(&WSManager::processGetCarpetPositionList)},
        {GET_ACHIEVEMENT_LIST, to(&AchievementManager::processGetAchievementData)},
        {RECEIVE_ACHIEVEMENT_ITEMS, to(&AchievementManager::processReceiveAchievement)},
        {TREASURE_UPGRADE, own(&WSManager::processTreasureUpgrade)},
        {GET_TREASURE_LIST, own(&WSManager::processGetTreasureList)},
        {GET_BOX_POSITION_LIST, own(&WSManager::processGetBoxPositionList)},
        {GET_VISITING_FRIEND_INFORMATION, own(&WSManager::processGetVisitingUserInformation)},
        {MAKE_ACCELERATION, own(&WSManager::processMakeAcceleration)},
        {GET_VISITING_HISTORY_LIST, own(&WSManager::processGetVisitingHistoryList)},
        {GET_MAKE_LIMIT_LIST, own(&WSManager::processGetMakeLimitList)},
        {GET_FLOWER_LIST, own(&WSManager::processGetFlowerList, false)},
        {GET_LAST_VISITING_TIME, own(&WSManager::processGetLastVisitingTime)},
        {GET_SING_CARD_LIST, own(&WSManager::processGetCardList)},
        {GET_STAGE_LIST, own(&WSManager::processGetStageAllData)},
        {GET_RECIPE_ID_LIST, own(&WSManager::processGetRecipeIdList)},
        {CLIENT_TOAST_CALLBACK, onToast},
        {PETTING_ANIMALS, own(&WSManager::processedPettingAnimals)},
        {GET_MAKE_HISTORY, own(&WSManager::processGetMakeHistory)},
        {FLOWER_CALLBACK, own(&WSManager::processGetFlowerList, false)},
        {FLOWER_BIRDS_TROUBLE_CALLBACK, own(&WSManager::processFlowerBirdsTroubleCallback)},
        {ENTER_GAMEBOX_CALLBACK, own(&WSManager::processEnterGameBox)},
        {GAMEBOX_MOVE_CALLBACK, own(&WSManager::processGameBoxMoveCallBack)},
        {EXIT_GAMEBOX_CALLBACK, own(&WSManager::processExitGameBoxCallBack)},
        {KNOCK_ANIMAL, own(&WSManager::processKnockAnimal)},
        {GET_PRODUCT_LIMIT, own(&WSManager::processGetProductLimit)},
        {GET_GAMEBOX_PLAYER_LIST, own(&WSManager::processGetGameBoxPlayerList)},
        {UNLOCK_BACKPACK_GRID, own(&WSManager::processUnlockBackpackGrid)},
        {BACKPACK_ONE_KEY_SORT, own(&WSManager::processGetBackpack, false)},
        {TRANSMITTING_CALLBACK, own(&WSManager::processTransmittingCallBack)},
        {REDEEM_ANIMAL_MEAT, own(&WSManager::processRedeemAnimalMeatCallback)},
        {TREE_DIE_CALLBACK, own(&WSManager::processTreeDieCallback)},
        {RESOURCE_DIE_CALLBACK, own(&WSManager::processResourceDieCallback)},
        {GET_TABLE_DATA, own(&WSManager::processGetTableList)},
        {USE_TOOL_CALLBACK, own(&WSManager::processUseToolCallback)},
        {TREE_STUMP_DIE_CALLBACK, own(&WSManager::processTreeStumpDieCallback)},
        {POUR_WATER_CALLBACK, own(&WSManager::processPourWaterCallback)},
        {PLANT_CALLBACK, own(&WSManager::processPlantCallback)},
        {ANTIADDICT_CALLBACK, own(&WSManager::processAntiAddictCallback)},
        {CANCEL_FISH_CALLBACK, own(&WSManager::processCancelFishCallback)},
        {HARVEST_BROADCAST_CALLBACK, own(&WSManager::processHarvestBroadcastCallback)},
        {GET_HUNTER_TASK_LIST, own(&WSManager::processGetHuntingTrapTaskList)},
        {FINISH_HUNTER_TASK, own(&WSManager::processTakeHuntingTrapCallback)},
        {GET_WEATHER_TIME, own(&WSManager::processWeatherTime)},
        {HUNTING_CALLBACK, own(&WSManager::processPutHuntingTrapCallback)},
        {GET_MAP_SCOPE_LIST, own(&WSManager::processGetMapScopeList)},
        {GET_COLLECTION_MAP, to(&CollectionSystem::processGetCollectionData)},
        {GET_TEAM_DATA, own(&WSManager::processGetTeamData)},
        {TEAM_DATA_CALLBACK, own(&WSManager::processTeamDataCallback)},
        {MISSION_DATA_CALLBACK, own(&WSManager::processMissionCallback)},
        {MINE_ELEVATOR, to(&MineSystemController::callBackEnterNextLayer)},
        {GET_PERMISSIONS, own(&WSManager::processGetZoviruvePermissions)},
        {UPDATE_ZOVIRUVE_PERMISSIONS, own(&WSManager::processUpdateZoviruvePermissions)},
        {VISIT_ZOVIRUVE_MEMBER, own(&WSManager::processVisitZoviruveMember)},
        {ENTER_ZOVIRUVE, own(&WSManager::processPlayerGatheringPlacePosCallback)},
        {ZOVIRUVE_POSITION_CALLBACK, own(&WSManager::processOtherMemberPosCallback)},
        {GET_ZOVIRUVE_POSITION, own(&WSManager::processOtherMemberPos)},
        {EXIT_ZOVIRUVE, own(&WSManager::processPlayerGatheringPlacePosCallback)},
        {GET_ZOVIRUVE_MEMBER, own(&WSManager::processGetTeamMemberData)},
        {GET_RECYCLE_LIST, own(&WSManager::processGetRecycleList, false)},
        {RECYCLE_CALLBACK, [](const std::string&) { MailBoxSystem::instance->setRecycleItem(true); }},
        {RECYCLE_ALL, own(&WSManager::processGetRecycleList, true)},
        {ENTER_MINE_CAVES, to(&MineSystemController::callBackEnterMine)},
        {GET_MINE_CAVES_MAP, to(&MineSystemController::callBackCreateMineMap)},
        {UNLOCK, to(&MineSystemController::callBackUnLock)},
        {MINE_CAVES_MAP_BLOCK_DATA_CALLBACK, to(&MineSystemController::callBackUpdateMine)},
        {EXIT_MINE_MAP, to(&MineSystemController::callBackExitMine)},
        {GET_TEAM_INVITATION, own(&WSManager::processGetInvitionList)},
        {GET_VOTE_RESULT, own(&WSManager::processGetVoteResultList)},
        {GET_DAILY_MISSION, to(&MailBoxSystem::addMission)},
        {GET_MEMBER_PERMISSION, own(&WSManager::processGetMemberPermission)},
        {LIGHT_THE_LAMP, to(&LightSystemController::callBackLightOn)},
        {GET_UNLOCKED_SCOPE, own(&WSManager::processGetUnlockedScope)},
        {UNLOCK_SCOPE_CALLBACK, own(&WSManager::processUnlockScopeCallback)},
        {GET_TEAM_LOG, own(&WSManager::processGetTeamLog)},
        {GET_LIGHT_STATE, to(&LightSystemController::callBackLightStateList)},
        {OPEN_ORE_CHESTS, to(&MineSystemController::callBackopenChesh)},
        {MINE_CAVES_PUSH_STONES, to(&MineSystemController::callBackPushStone)},
        {GET_OWNER_PERMISSIONS, own(&WSManager::processGetOwnerPermissions)},
        {RECYCLE_VISITING_RECYCLE, own(&WSManager::processRecycleSingle)},
        {GET_MINE_CAVES_DATE, to(&MineSystemController::callBackMineData)},
        {RECEIVE_COLLECTION_MISSION_REWARD, to(&CollectionSystem::processRewardCallback)},
        {GET_COLLECTION_MISSION_STATE_LIST, to(&CollectionSystem::processCollectionReceivedReward)},
        {GET_COLLECTION_MISSION_DATA_LIST, to(&CollectionSystem::processCollectionMissionData)},
        {REMOVE_TREE_CALLBACK, own(&WSManager::processClearTree)},
        {MINE_CAVES_CONFIG_DATA, to(&MineSystemController::callBackGetReward)},
        {USER_UPGRADE_CALLBACK, to(&CollectionSystem::getPlayerLevel)},
        {SEND_TO_MAP, own(&WSManager::processTp)},
        {GET_UNREAD, to(&CollectionSystem::getUnreadList)},
        {REFRESH_DAILY_MISSIONS_CALLBACK, [](const std::string&) { MailBoxSystem::instance->setDailyMission(true); }},
        {GET_UPGRADE_UNLOCK_PROP_PROMPT, to(&CollectionSystem::setPromptList)},
        {RECYCLE_ITEMS, to(&RecycleManager::processGetRecycleData)},
        {GET_SINGLE_ITEM_COLLECTION_MISSION_LIST, to(&CollectionSystem::processSingleData)},
        {GET_SINGLE_ITEM_COLLECTION_MISSION_STATE, to(&CollectionSystem::processSingleReceiveReward)},
        {RECEIVE_SINGLE_ITEM_COLLECTION_MISSION_REWARD, to(&CollectionSystem::processSingleRewardCallback)},
        {GET_NOVICE_GUIDE, to(&GuideSystemController::callBackGuidingList)},
        {GET_TRANSFER_ARRAY_DATA, own(&WSManager::processTpInfo)},
        {GET_TREASURE_BOX_LIST, own(&WSManager::processGetTreasureInfo)},
        {ARRIVE_MISSION_PLACE, own(&WSManager::processMissionPlace)},
        {MAIL_BOX_UNLOCK, own(&WSManager::processMailUnlock)},
        {GET_MAIl_BOX_DATA, own(&WSManager::processMailInfo)},
        {UNREAD_CALL_BACK, own(&WSManager::processCustomRedPoint)},
        {OPEN_MINE_CAVES_DOOR, to(&MineSystemController::callBackOpenDoor)},
        {ITEM_ADD_TREASURES_LIST, own(&WSManager::processGetTreasureId)},
        {TREASURE_ADD_EXP, own(&WSManager::processGetUpgradeAccessoryLevel)},
        {GET_MUTUAL_MARKET_MONEY_BOX_DATA, own(&WSManager::processGetMutualMarketBoxMoney)},
        {GET_MINE_CAVES_MAO_ID_LIST, own(&WSManager::processGetMineMapIdList)},
        {GET_MINE_ORGAN_LIST, to(&MineSystemController::callBackGetGearInfo)},
        {GET_MINE_DOOR_LIST, to(&MineSystemController::callBackGetDoorInfo)},
        {GET_MINE_CONFIG, to(&MineSystemController::callBackGetMineConfig)},
        {GET_BED_DATA_LIST, own(&WSManager::processGetBedList)},
        {GET_CITY_MONEY_LIMIT, own(&WSManager::processGetLevelLimitMoney)},
        {DIALOGUE_APPROVE, own(&WSManager::processDialogueApprove)},
        {GET_CARD_DISABLE, own(&WSManager::processGetDisableCardList)},
        {MINE_CAVES_BLOCK_CALLBACK, to(&MineSystemController::callBackGetPushMineBlock_10)},
        {AUTH, own(&WSManager::processAuth)},
        {DEV_COMMAND, own(&WSManager::processDevCommand)},
        {CLIENT_RESTART, [this](const std::string&) { disconnect(); }},
        {LOGGED_IN_ELSEWHERE, [](const std::string&) { GameHooks::instance->yieldAccount(); }},
    };
}

}  // namespace kyv
