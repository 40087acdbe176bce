/*
 * Declares the client's side of the server protocol as one class: requests go out as numbered text
 * frames, and replies come back to the handler bound to their number. The constructor fills the
 * handler table, and init() publishes the object both as WSManager::instance and as
 * RequestHooks::instance, through which the overriding senders can be called without this header.
 * Replies carry no request id, so the reply queues tie a reply to its object by order alone. Those
 * queues and the pending checks belong to one connection and are dropped when it opens or closes.
 */
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/net/WebSocket.h"
#include "foundation/Common.h"
#include "net/ReplyQueue.h"
#include "net/WSCommand.h"
#include "systems/game/RequestHooks.h"

namespace kyv {

// Forward declarations are enough for the pointers and weak references below, and keep the full
// types out of the files that include this one.
class Crabcage;
class HuntingTrap;
struct CraftQueue;
struct IncubatorEntry;
// The fixed underlying type makes the enum complete here, so getBuildingList() can take it by
// value.
enum class ItemType : int;

/// The one connection to the game server: a sender for each request and a handler for each reply. Main thread.
///
/// A parameter called `slot` counts from 0 and the sender adds the wire's 1; a `wireSlot` counts from 1 already.
class WSManager : public net::WebSocket::Delegate, public RequestHooks {
public:
    // Null until init() has run. The name hides RequestHooks::instance, which init() points at the
    // same object.
    static inline WSManager* instance = nullptr;
    static void init();

    WSManager();
    // Defined in the source file, where Checks is a complete type: unique_ptr could not destroy it
    // from here.
    ~WSManager() override;

    // The connection.
    std::string endpoint;
    // True from onOpen() until the connection is lost or closed quietly. onClose() shows the
    // reconnect notice only if this is still true, so clearing it beforehand silences the notice.
    bool connected = false;
    /// The next opening of the socket moves the boot on to the login. A lost connection clears it.
    bool loginOnOpen = true;

    /// Replaces the socket. An open one is closed without the reconnect notice, and `loginOnOpen` stays as it is.
    void connect();
    /// Closes the socket like a lost connection: the reconnect notice follows if it was open.
    void disconnect();
    /// Closes the socket without the reconnect notice, for a reset that is already under way.
    void disconnectQuietly();
    /// 0 connecting, 1 open, 2 closing, 3 closed.
    int getWSState() const;
    // Not the opposite of `connected`: while the socket is still connecting, state 0, both are
    // false.
    bool isClosed() const { return getWSState() == static_cast<int>(net::WebSocket::State::Closed); }

    // Takes a whole frame, such as the "0024 3,7" that formatRequest() makes of command 24 with 3
    // and 7. String arguments go in as they stand, so a comma inside one looks like a separator to
    // the reader. If the socket is not open, a connection is started first.
    void send(const std::string& text) override;
    void ping();
    // A separate step from the opening: onOpen() only moves the boot state to Auth and does not
    // send the token itself.
    void auth(const std::string& token);

    /// Delivers the frames that were held back until the game runs.
    void processCacheQueue();
    /// Forgets them, so that they cannot reach another account.
    void clearCacheQueue();

    void onOpen(net::WebSocket& socket) override;
    // Passes straight to receive(), so a message fed in there takes the same path as a real one,
    // inflating and holding back included.
    void onMessage(net::WebSocket& socket, std::string_view message) override;
    // Runs after a loss and after a quiet close alike; `connected` tells it whether to show the
    // notice.
    void onClose(net::WebSocket& socket) override;
    // Only logs. The queues and `connected` change in onClose().
    void onError(net::WebSocket& socket, std::string_view why) override;
    /// Takes one message as if the server had sent it.
    void receive(std::string_view message);
    /// The commands that have a handler, in ascending order.
    std::vector<WSCommand> handledCommands() const;

    // What the requests still unanswered were about.
    ReplyQueue<Weak<Crabcage>> cagePlaceReplyQueue;
    // Placing and retrieving have queues of their own because pairing goes by position: in a
    // shared queue, a reply to one kind could take the entry of the other.
    ReplyQueue<Weak<Crabcage>> cageRetrieveReplyQueue;
    ReplyQueue<Weak<HuntingTrap>> trapPlaceReplyQueue;
    // Requests for traps A and B leave A, B in the queue; the first reply takes A, the second B.
    // If A is destroyed in between, the first take() gives an empty reference and B still meets
    // its own reply.
    ReplyQueue<Weak<HuntingTrap>> trapRetrieveReplyQueue;
    // Take one entry for each reply, also when the reply is a refusal or cannot be read. An entry
    // left behind would be matched with the next reply, and the later ones would all be off by
    // one.
    ReplyQueue<std::weak_ptr<CraftQueue>> craftReplyQueue;
    // Weak, so that waiting for a reply does not keep the entry alive. Lock it and test the result
    // before use.
    ReplyQueue<std::weak_ptr<IncubatorEntry>> hatchReplyQueue;
    /// Each store purchase: the jade taken for it (0 for one paid otherwise), and what was bought.
    struct PendingPurchase {
        int jadeTaken = 0;
        int productId = 0;
    };
    // These entries are values, not references. take() on an empty queue gives jadeTaken 0 and
    // productId 0, and the 0 jade looks like a purchase paid otherwise, so ask empty() first to
    // tell the two apart.
    ReplyQueue<PendingPurchase> purchaseReplyQueue;

    // Consistency checks: ask for the server's copy and report where it differs from ours.
    void checkBackpack();
    // While a check is pending, deliver() compares the town before and after each handler and
    // marks the check as overtaken if the town has changed. The backpack check is treated the same
    // way.
    void checkTown();
    void checkCraftQueue() override;
    /// A difference has asked for the backpack again. Its reply clears this.
    bool backpackChecking = false;

    // Requests: movement, tools and work on the map.
    void sendPlayerPos(float x, float y) override;
    void sendPlayerPosJumpMap(float x, float y) override;
    void getPosition();
    // The first slot is 0 here and 1 on the wire. A caller that passes a wire number by mistake
    // hits the slot after the one it meant.
    void useItem(int slot, int col, int row, int dir) override;
    void useItemWithCard(int cardId, int slot) override;
    void pickUp(int dropId) override;
    void treeFell(int treeId, int side) override;
    void harvest(int col, int row) override;
    void finishFishing(int fishingId) override;
    void cancelFishing(int cardId) override;
    // The pointer is a plain one and cageRetrieveReplyQueue holds weak references, so neither
    // keeps the cage alive until the reply.
    void finishCatching(int cageId, Crabcage* cage) override;
    void finishHungtingTrap(int trapId, HuntingTrap* trap);
    void getKnockAnimal(int animalId);
    void pettingAnimals(int animalId);
    void changeMapBlock(int col, int row, int blockType) override;
    void clearHangingDecoration(int decorId) override;
    void clearCoatHanger(int col, int row) override;
    // Two corners of an area of blocks, the column before the row in both.
    void refresh(int firstCol, int firstRow, int lastCol, int lastRow);
    void tp(int mapId, int targetId);
    void getStateSync(int a, int b, int c);
    void birdsTroubleUpdate();
    void getWeatherTime() override;
    void getUnlockedScope();
    void unlockScope(int scopeId) override;

    // Requests: the contents of maps and buildings.
    void getMap(int mapId);
    void getMapScopeList(int mapId);
    void getFarmList(int mapId);
    void getFlowerList(int mapId);
    void getTreeList(int mapId);
    void getRockList(int mapId);
    void getGrassList(int mapId);
    void getPickableList(int mapId);
    void getBuildingList(int mapId, ItemType type);
    void getCatchCrabsTaskList(int mapId);
    void getTreeStumpList(int mapId);
    void getHangingDecorationList(int mapId);
    void getHangerMap(int mapId);
    void getCarpetPositionList(int mapId);
    void getHuntingTrapList();
    void getMineList(int mapId);
    // Send it after the requests whose replies it should follow. The server echoes the value once
    // it has answered everything sent before, so an echo sent too early comes back while later
    // replies are still on their way.
    void sendEcho(WSEcho value);
    void initMap();
    void getMapIdList();
    void getPortalList();
    void getMineMapIdList();
    void getBoxPositionList();
    void getItemInbox(int boxId) override;
    void getTrough(int buildingId, int mapId) override;
    void getFeedBin(int buildingId, int mapId) override;
    void getRoom(int buildingId, int mapId) override;
    void getLimitRoom(int buildingId, int mapId) override;
    void getTreasures(int buildingId, int mapId) override;
    void getSignBoard(int buildingId, int mapId) override;
    // The map comes first here, while getRoom(), getTrough() and getSignBoard() take the building
    // first. Both are plain ints, so the compiler does not notice a swap.
    void getVisitingTaskList(int mapId, int buildingId) override;
    void getLastVisitingTime() override;
    void getTableList(int tableId, int mapId) override;
    void getBedList(int mapId) override;
    void getNightMarketGoodsList(int buildingId, int mapId) override;
    void getMutualMarketGoodsList(int buildingId, int mapId) override;
    void getBulletinBoardItemList(int buildingId, int mapId) override;

    // Requests: the backpack, boxes and crafting.
    void getBackpack() override;
    void getSortBackpack();
    void unlockBackpackGrid();
    void moveItem(int fromSlot, int toSlot) override;
    void destroyItem(int slot) override;
    void destroyBoxItem(int boxId, int slot) override;
    // The order is source, box, target: the backpack slot leads here and the box slot leads in
    // fetchItemInbox(). A call copied from one to the other without exchanging the slots still
    // compiles and addresses the wrong ones.
    void saveItemInbox(int backpackSlot, int boxId, int boxSlot, int amount) override;
    void fetchItemInbox(int boxSlot, int boxId, int backpackSlot, int amount) override;
    // Both slots are wire numbers already, unlike the one that disassemble() takes: the first slot
    // is 1 here and 0 there.
    void assemble(int baitWireSlot, int targetWireSlot) override;
    void disassemble(int slot) override;
    void putTableItem(int op, int tableId, int item, int gridCol, int gridRow, int count) override;
    void getRecycleBoxList(const std::string& list);
    // The job comes as a weak reference, so a request under way does not keep it alive. Once its
    // owner drops it, the reference locks to null, and the reply has to be handled without it.
    void make(int cardId, int recipeId, int count, int mapId, int buildingId, std::weak_ptr<CraftQueue> job) override;
    void upgradeBuilding(int cardId, int recipeId, int mapId, int buildingId, std::weak_ptr<CraftQueue> job) override;
    void makeFinish(int taskId) override;
    void upgradeBuildingFinish(int taskId) override;
    void makeCancel(int taskId);
    void makeAcceleration(int taskId) override;
    void getMakeTaskList();
    void getMakeLimitList();
    void getMakeHistory();
    void getRecipeIdList();

    // Requests: farm animals.
    void buyAnimal(int animalId, int amount) override;
    // The map comes before the house here; addFeed(), updateThrough() and hatch() take the house
    // before the map.
    void placeAnimal(int mapId, int houseId) override;
    void harvestAnimal(int animalId) override;
    void addFeed(int houseId, int mapId, int wireSlot, int amount) override;
    void addFeedBin(int granaryId, int mapId, int wireSlot, int amount) override;
    void updateThrough(int houseId, int mapId) override;
    void hatch(int wireSlot, int houseId, int mapId) override;
    void finishHatch(int hatchId) override;
    void redeemMeat(int wireSlot, int amount);
    void harvestEgg(int a, int b);
    void switchProduct(int a, int b);
    void getAnimalList();
    void getHatchTaskList();
    void getFollowList();

    // Requests: character cards, their accessories and where they live.
    void getCharacterCardList();
    void getCharacterCardQueue();
    void setCharacterCardQueue(const std::string& squads, int current) override;
    void getCurrentCard();
    void setCurrentCard(int cardId, int squad) override;
    void setPlayerAvatar(int cardId) override;
    void cardUpgrade(int cardId);
    // The card's id comes last here, while setCurrentCard(), equitAccessory() and checkIn() take
    // it first. All five are ints, so a wrong order compiles.
    void saveCardProperty(int build, int stamina, int trade, int craft, int cardId) override;
    void getLeaveSquad();
    void getStageAllData();
    void sendCharacterCardGifts(int a, int b);
    void requestCardGifts(int a);
    void equitAccessory(int cardId, int slot) override;
    void unequipAccessory(int cardId) override;
    // Takes a wire slot, where addAccessory() takes one counted from 0: the first slot is 1 here
    // and 0 there.
    void upgradeAccessory(int accessoryId, int wireSlot) override;
    void upgradeAcdessoryLevel(int accessoryId, const std::string& feed) override;
    void addAccessory(int slot) override;
    void getTreasureList() override;
    void checkIn(int cardId, int houseId, int mapId, int room) override;
    void cardCheckOut(int cardId) override;
    void renewalPostRoom(int hotelId, int mapId, int room, int days) override;
    void getPostRandomCharacter(int a, int b);
    void sleep(int mapId, int bedId, int cardId, int place) override;
    void wakeUp(int mapId, int bedId, int cardId) override;
    void isSleep();

    // Requests: shops and markets.
    void buyItem(int itemId, int amount) override;
    // Names the goods by their wire slot, where buyItem() names them by item id.
    void sellItem(int wireSlot, int amount) override;
    void getTradeList();
    void buyNightMarketGoods(int buildingId, int mapId, int goodsId, int amount) override;
    // Six ints in a row that only their order tells apart: a call with amount and price exchanged
    // compiles as well.
    void uploadMutualMarketGoods(int buildingId, int mapId, int itemId, int amount, int price, int stall) override;
    void buyMutualMarketGoods(int buildingId, int mapId, int goodsId, int amount) override;
    void delistingMutualMarketGoods(int goodsId) override;
    // The second argument is the owner's user id, in the place where getMutualMarketGoodsList()
    // and buyMutualMarketGoods() take the map.
    void getMutualMarketMoneyBox(int buildingId, int ownerUserId) override;
    void receiveMarketBoxMoney(int marketId, int amount);

    // Requests: NPCs, dialogue and missions.
    void getNpcList();
    void talk(int npcId) override;
    void talkCard(int cardId) override;
    void requestNpcGifts(int npcId) override;
    void sendNpcgift(int wireSlot, int npcId) override;
    void changeNpcTalkProgress(int npcId, int progress) override;
    void changeCardTalkProgress(int cardId, int progress) override;
    void taskDialogue(int partnerKind, int partnerId, int missionId) override;
    void taskDialogueProgress(int missionId, int finishTarget, int finishScript) override;
    void submitItem(int itemId, int amount, int one, int speakerId, int missionId) override;
    void submitTreasures(int slot, int position, int museumId, int mapId) override;
    void acceptMission(int missionId) override;
    void finishMission(int missionId) override;
    void getFinishMissionList();
    void getMissionList();
    void setMissionTrackingList(const std::string& list) override;
    void getMissionTrackingList();
    void getDailyMission() override;
    void takeDialogueApprove(int missionId, int answer);

    // Requests: the team, parties, boards and visits.
    void getSocialTeamData() override;
    void getTeamMember() override;
    void invitaFriend(int userId) override;
    void handleTeamInvita(int invitationId, int answer) override;
    void handleTeamVote(int voteId, int answer) override;
    void getInvitationList() override;
    void getVoteList() override;
    void removeTeamMember(int userId) override;
    void teamTransfer(int userId) override;
    void setTeamName(const std::string& name);
    void setTeamSignature(const std::string& signature) override;
    void getMemberPermission(int userId);
    // `allowed` is an int and not a bool, which matters for the text on the wire: formatRequest()
    // writes 1 as "1" but true as "true".
    void setMemberPermission(int userId, const std::string& key, int allowed);
    void GetOwnerPermissions();
    void GetTeamLog();
    void getRecycleList();
    void RecycleAll();
    void recycleSingle(int entryId);
    void enterGatheringPlace(int mapId, int buildingId) override;
    void getOtherMemberPos() override;
    void exitGatheringPlace() override;
    void leaveZoviruve();
    void visitZoviruveMember(int userId) override;
    void getZoviruvePermissions() override;
    void partyInvitation(int kind, int startSeconds, const std::vector<int>& userIds);
    void agreePartyInvitation(int answer, int partyId);
    void startParty(int partyId) override;
    void endParty(int partyId) override;
    void bulletinBoardConversion(int offerId);
    void invitedEat(int boardId, int mapId);
    void setSignBoard(int signId, int mapId, const std::string& text) override;
    void getVisitingUserInformation(int mapId, int dockId) override;
    // This user id has 64 bits, while invitaFriend(), teamTransfer() and visitZoviruveMember()
    // take an int. Keep it wide on the way here: an int cannot hold an id above 2147483647.
    void getVisitingFriendInformation(int mapId, int dockId, std::uint64_t friendUserId) override;
    void StartVisitingTask(int cardId) override;
    void startVisiting(int taskId) override;
    void stopVisiting() override;
    void finishVisitingTask(int taskId) override;
    void getVisitingHistoryList() override;
    void getGameBoxPlayerList();
    void getFriendList(int a);

    // Requests: the town, collections, achievements and unread marks.
    void getCity();
    void getLevelLimitMoneyData(int level) override;
    void getPlayerUpgradePrompt(int level) override;
    void getSeedCount();
    void changeUserName(const std::string& name);
    void getCollectionData();
    void getCollectionMissionData();
    void getCollectionReceivedReward();
    void setCollectionMissionReward(int missionId);
    void getCollectionSingleData();
    void getCollectioinSingleRewardList();
    void setCollectionSingleReward(int collectionId);
    void getAchievementData();
    void receiveAchievement(int achievementId);
    void getGuideTipsReward(int tipId);
    void setNoviceGuide(int guideId, int progress, int count, int maximum);
    void getNoviceGuide();
    void setUnread(const std::string& key, int value) override;
    void getUnread() override;
    void getNewArrivalList();

    // Requests: developer commands.
    void clearData(int userId);
    void devTp(int a, int b, int c);
    void devMission(int missionId) override;
    void sendDebugLog(const std::string& text) override;

    // Replies: the connection and the consistency checks.
    void processAuth(const std::string& payload);
    void processIdInfoCallback(const std::string& payload);
    void processAntiAddictCallback(const std::string& payload);
    // The values are those of WSEcho: 1 for MapPieceLoaded, 2 for StepDone. An echo follows the
    // answers to everything sent before it, so work that needs all of them can start here.
    void processEcho(const std::string& payload);
    void processDevCommand(const std::string& payload);
    // A difference proves nothing if the check was overtaken. Say the snapshot holds 5 of an item
    // and a frame then adds 2: the server answers 7, which differs from the snapshot although both
    // sides agree.
    void processCheckBackpack(const std::string& payload);
    void processCheckCity(const std::string& payload);

    // Replies: maps and their block grids.
    bool processGetMap(const std::string& payload);
    void processGetMapIdList(const std::string& payload);
    void processGetPortalList(const std::string& payload);
    void processGetMapScopeList(const std::string& payload);
    void processGetUnlockedScope(const std::string& payload);
    void processUnlockScopeCallback(const std::string& payload);
    void processTp(const std::string& payload);
    void processTpInfo(const std::string& payload);
    void processMailInfo(const std::string& payload);
    void processGetTreasureInfo(const std::string& payload);
    void processGetMineMapIdList(const std::string& payload);
    void processMissionPlace(const std::string& payload);
    void processMailUnlock(const std::string& payload);
    void processWeatherTime(const std::string& payload);

    // Replies: what grows and lies on a map.
    void processGetGrassList(const std::string& payload);
    void processGetFarmList(const std::string& payload);
    void processGetStumpList(const std::string& payload);
    void processGetPickableList(const std::string& payload);
    void processItemDrop(const std::string& payload);
    // A Handler passes the payload and nothing else, so `writeCells` has to be settled where the
    // command is bound. The same holds for `ignored` and `takeAll` further down.
    void processGetTreeList(const std::string& payload, bool writeCells);
    void processTreeCallback(const std::string& payload);
    void processGetMultiBlockResourceList(const std::string& payload, bool writeCells);
    void processResourceCallback(const std::string& payload);
    void processGetFlowerList(const std::string& payload, bool writeCells);
    void processBirdsTroubleUpdate(const std::string& payload);
    void processFlowerBirdsTroubleCallback(const std::string& payload);
    void processTreeDieCallback(const std::string& payload);
    void processTreeStumpDieCallback(const std::string& payload);
    void processResourceDieCallback(const std::string& payload);
    void processClearTree(const std::string& payload);

    // Replies: buildings and furniture.
    void processGetBuildingList(const std::string& payload);
    void processBuildingBuildCallback(const std::string& payload);
    void processUpgradeBuildingFinish(const std::string& payload);
    void processGetHangingDecorationList(const std::string& payload);
    void processGetTreasures(const std::string& payload);
    void processGetSignBoard(const std::string& payload);
    void processGetHangerMap(const std::string& payload);
    void processGetCarpetPositionList(const std::string& payload);
    void processGetBoxPositionList(const std::string& payload);
    void processGetTableList(const std::string& payload);
    void processGetBedList(const std::string& payload);
    void processSleep(const std::string& payload);

    // Replies: the avatar, its tools and the town.
    void processMove(const std::string& payload);
    void processGetPosition(const std::string& payload);
    void processHarvest(const std::string& payload);
    void processGetCity(const std::string& payload);
    void processGetLevelLimitMoney(const std::string& payload);
    void processUseToolCallback(const std::string& payload);
    void processPourWaterCallback(const std::string& payload);
    void processPlantCallback(const std::string& payload);
    void processHarvestBroadcastCallback(const std::string& payload);

    // Replies: the backpack, boxes and rewards.
    void processGetBackpack(const std::string& payload, bool ignored);
    void processUnlockBackpackGrid(const std::string& payload);
    void processGetItemInbox(const std::string& payload);
    void processDestroyBoxItem(const std::string& payload);
    void processGetRecycleList(const std::string& payload, bool takeAll);
    // What a handler changes in the backpack needs no word to a pending check: deliver() compares
    // the contents before and after the call and sets the mark itself.
    void processRewardCallback(const std::string& payload);

    // Replies: crafting.
    void processMake(const std::string& payload);
    void processUpgradeBuilding(const std::string& payload);
    void processMakeFinish(const std::string& payload);
    void processGetMakeTaskList(const std::string& payload);
    void processMakeAcceleration(const std::string& payload);
    void processGetMakeLimitList(const std::string& payload);
    void processGetRecipeIdList(const std::string& payload);
    void processGetMakeHistory(const std::string& payload);

    // Replies: character cards, accessories and rooms.
    void processGetCharacterCardList(const std::string& payload);
    void processGetCharacterCardQueue(const std::string& payload);
    void processCardUpgradeCallback(const std::string& payload);
    void processGetCurrentCard(const std::string& payload);
    void processGetDisableCardList(const std::string& payload);
    void processGetCardList(const std::string& payload);
    void processGetStageAllData(const std::string& payload);
    void processGetTreasureList(const std::string& payload);
    void processGetTreasureId(const std::string& payload);
    void processTreasureUpgrade(const std::string& payload);
    void processGetUpgradeAccessoryLevel(const std::string& payload);
    void processGetRoom(const std::string& payload);
    void processNewNpcCallback(const std::string& payload);
    void processNpcCheckinCallback(const std::string& payload);
    void processGetLimitRoom(const std::string& payload);

    // Replies: missions and red points.
    void processGetFinishMissionList(const std::string& payload);
    void processGetMissionList(const std::string& payload);
    void processFinishMission(const std::string& payload);
    void processGetMissionTrackingList(const std::string& payload);
    void processMissionCallback(const std::string& payload);
    void processCustomRedPoint(const std::string& payload);

    // Replies: farm animals.
    void processGetAnimalList(const std::string& payload);
    void processGetFollowList(const std::string& payload);
    void processGetTrough(const std::string& payload);
    void processGetFeedBin(const std::string& payload);
    void processHatch(const std::string& payload);
    void processGetHatchTaskList(const std::string& payload);
    void processRedeemAnimalMeatCallback(const std::string& payload);
    void processedPettingAnimals(const std::string& payload);
    void processKnockAnimal(const std::string& payload);

    // Replies: fishing, cages and traps.
    void processFishingCallback(const std::string& payload);
    void processFinishFishing(const std::string& payload);
    void processCancelFishCallback(const std::string& payload);
    void processCatchCrabsCallback(const std::string& payload);
    void processGetCatchCrabsTaskList(const std::string& payload);
    void processFinishCatching(const std::string& payload);
    void processGetHuntingTrapTaskList(const std::string& payload);
    void processPutHuntingTrapCallback(const std::string& payload);
    void processTakeHuntingTrapCallback(const std::string& payload);

    // Replies: townsfolk.
    void processGetNpcList(const std::string& payload);
    void processSendCharacterCardGifts(const std::string& payload);
    void processRequestGifts(const std::string& payload);
    void processInvitedEat(const std::string& payload);
    void processDialogueApprove(const std::string& payload);

    // Replies: markets and the store.
    void processGetTradeList(const std::string& payload);
    void processGetBulletinBoardItemList(const std::string& payload);
    void processGetNightMarketGoodsList(const std::string& payload);
    void processBuyNightMarketGoodsCallback(const std::string& payload);
    void processUploadMutualMarketGoods(const std::string& payload);
    void processGetMutualMarketGoodsList(const std::string& payload);
    void processDelistMutualMarketGoods(const std::string& payload);
    void processBuyMutualMarketGoodsCallback(const std::string& payload);
    void processDelistingMutualMarketGoodsCallback(const std::string& payload);
    void processGetMutualMarketBoxMoney(const std::string& payload);
    // No notice from purchaseRefusalNotice() does not mean that the purchase went through: "ERROR"
    // and "-10" give none either.
    void processBuyProduct(const std::string& payload);
    void processedHaveMonthCard(const std::string& payload);
    void processedMonthCardDaily(const std::string& payload);
    void processGetProductLimit(const std::string& payload);
    void processCharacterCardPoolLottery(const std::string& payload);
    /// The notice that explains a refused purchase: the reply is one of the five codes "-1" to "-5". None for any other
    /// reply, "ERROR" and longer codes among them.
    static std::optional<int> purchaseRefusalNotice(std::string_view reply);
    // What the store's replies set off in its screens. See views/trade/StoreReplies.cpp.
    static void showPurchaseRefusal(int noticeType);
    /// How often the store's product may be bought; none when the store does not list it.
    static std::optional<int> productAmountLimit(int productId);
    /// Shows the buy button of the store's pop-up of that name, if it is open.
    static void showStoreBuyButton(std::string_view popup);
    // Static like the store helpers above, so it can be called without a WSManager object.
    static void setMonthCardDailyButton(bool shown);

    // Replies: visits.
    void processGetVisitingUserInformation(const std::string& payload);
    void processStartVisitingTask(const std::string& payload);
    void processGetVisitingTaskList(const std::string& payload);
    void processStartVisiting(const std::string& payload);
    void processStopVisiting(const std::string& payload);
    void processGetVisitingHistoryList(const std::string& payload);
    void processGetLastVisitingTime(const std::string& payload);

    // Replies: the team.
    void processGetTeamData(const std::string& payload);
    void processTeamDataCallback(const std::string& payload);
    void processGetTeamMemberData(const std::string& payload);
    void processGetInvitionList(const std::string& payload);
    void processGetVoteResultList(const std::string& payload);
    void processGetTeamLog(const std::string& payload);
    void processGetMemberPermission(const std::string& payload);
    void processGetOwnerPermissions(const std::string& payload);
    void processGetZoviruvePermissions(const std::string& payload);
    void processUpdateZoviruvePermissions(const std::string& payload);
    void processVisitZoviruveMember(const std::string& payload);
    void processRecycleSingle(const std::string& payload);

    // Replies: other players.
    void processGetGameBoxPlayerList(const std::string& payload);
    void processEnterGameBox(const std::string& payload);
    // GAMEBOX_MOVE_CALLBACK is held back too while the game is not running, so several moves can
    // come back to back afterwards, the oldest first.
    void processGameBoxMoveCallBack(const std::string& payload);
    void processTransmittingCallBack(const std::string& payload);
    void processExitGameBoxCallBack(const std::string& payload);
    void processPlayerGatheringPlacePosCallback(const std::string& payload);
    void processOtherMemberPos(const std::string& payload);
    void processOtherMemberPosCallback(const std::string& payload);

private:
    using Handler = std::function<void(const std::string&)>;
    // What the pending checks need: the snapshots taken when asking, and the marks that a frame
    // handled since then has changed the real thing. The type is left incomplete here, so a change
    // to it does not touch the users of this header.
    struct Checks;

    // Runs in the constructor, so the table is filled before init() publishes the object. A frame
    // whose command is not bound is still shown to Lua and posted as an event, and then goes no
    // further.
    void bindCallbacks();
    // Takes the whole text and not a WSFrame, because held-back texts come through here later and
    // a frame's payload only points into its text. Lua gets the message before the handler has
    // changed anything.
    void deliver(const std::string& text);
    // Also resets the checks, since their answers belong to the connection that is gone. It leaves
    // heldBack_ alone; clearCacheQueue() is there for that.
    void forgetUnanswered();
    void refuseLogin();
    // Read from GameHooks on each call and not stored, so it follows a change of account.
    // GameHooks::instance must be set by then.
    static int userId();
    // False as long as there is no VisitSystem, so requests made before it exists are not held up.
    static bool isGuest();

    template <class... Args>
    void requestUnlessGuest(WSCommand command, const Args&... args) {
        // For a guest the request is dropped without a sign to the caller. Code that also pushes
        // onto a reply queue must skip the push in that case, or the entry would wait for a reply
        // that never comes and then take the next one.
        if (!isGuest()) {
            request(command, args...);
        }
    }

    // connect() hands it *this as the delegate, so the manager must stay at its address. The mutex
    // below already rules out copying and moving.
    net::WebSocket socket_;
    // Held by send() from the state test to the write, connect() included. It is not recursive, so
    // nothing that runs inside that stretch may call send() again. ping() does not take it.
    std::mutex sendMutex_;
    // One handler per command. deliver() calls the stored function in place, so a handler must not
    // replace or erase its own entry while it runs.
    std::unordered_map<WSCommand, Handler> handlers_;
    // Whole texts of frames named in needCacheList, oldest first. They are owned strings, since
    // the view that the socket hands over cannot be relied on after onMessage() returns. A closed
    // connection does not empty the queue.
    std::deque<std::string> heldBack_;
    std::unique_ptr<Checks> checks_;
    std::int64_t authTimer_ = 0;
    bool skipIdInfoCallback_ = false;
};

}  // namespace kyv
