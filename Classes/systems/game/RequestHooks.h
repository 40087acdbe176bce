/*
 * Declares the requests that the game sends to its server as an abstract class, so that code such
 * as the backpack can send them without depending on the connection. Callers go through the static
 * pointer `instance`. The named methods stand for single requests, while `request` turns a command
 * and its arguments into text and passes that to `send`. Nothing here returns a value, so a caller
 * can't learn from the call whether the frame left or what the server made of it. Many arguments
 * are plain ints whose order differs between methods, so the compiler won't notice two that are
 * swapped.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "net/WSCommand.h"

namespace kyv {

// Forward declarations are enough, since one type appears here as a pointer and the other inside a
// `weak_ptr`; neither use needs the full definition.
class Crabcage;
struct CraftQueue;

/// The requests that the models, the map and its figures send to the game server. The link to the server is the one
/// implementation; it sets `instance` when it is made, and lower code that finds it null sends nothing. Main thread.
///
/// A parameter called `slot` counts from 0 and the sender adds the wire's 1; a `wireSlot` counts from 1 already.
class RequestHooks {
public:
    // `inline` gives the whole program one copy of this pointer without a definition in a source
    // file. It doesn't own what it points to.
    static inline RequestHooks* instance = nullptr;

    // Has to be written out: the deleted copy constructor below suppresses the implicit default
    // constructor, which an implementing class needs.
    RequestHooks() = default;
    // `instance` names one particular object, so a copy would be a second sender that no caller
    // reaches.
    RequestHooks(const RequestHooks&) = delete;
    RequestHooks& operator=(const RequestHooks&) = delete;

    /// A frame sent while the socket is not open is lost, and starts a connection.
    virtual void send(const std::string& text) = 0;
    // A template can't be virtual, so the text is built here with the argument types known, and
    // the virtual `send` does the rest.
    template <class... Args>
    void request(WSCommand command, const Args&... args) {
        send(formatRequest(command, args...));
    }

    // Consistency checks: ask for the server's copy and report where it differs from ours.
    virtual void checkCraftQueue() = 0;

    // Requests: movement, tools and work on the map.
    virtual void sendPlayerPos(float x, float y) = 0;
    virtual void sendPlayerPosJumpMap(float x, float y) = 0;
    // `Backpack::use` passes 0 for `col`, `row` and `dir` when the avatar's own card eats, reads
    // or learns from an item.
    virtual void useItem(int slot, int col, int row, int dir) = 0;
    // For a card other than the current one. The card comes before the slot here, while
    // `equitAccessory` also starts with the card but `useItem` starts with the slot.
    virtual void useItemWithCard(int cardId, int slot) = 0;
    virtual void pickUp(int dropId) = 0;
    virtual void treeFell(int treeId, int side) = 0;
    virtual void harvest(int col, int row) = 0;
    virtual void finishFishing(int fishingId) = 0;
    virtual void cancelFishing(int cardId) = 0;
    // The cage is passed as a bare pointer, which keeps nothing alive; it must at least be valid
    // when the call is made.
    virtual void finishCatching(int cageId, Crabcage* cage) = 0;
    virtual void changeMapBlock(int col, int row, int blockType) = 0;
    virtual void clearHangingDecoration(int decorId) = 0;
    virtual void clearCoatHanger(int col, int row) = 0;
    virtual void getWeatherTime() = 0;
    virtual void unlockScope(int scopeId) = 0;

    // Requests: the contents of maps and buildings.
    virtual void getItemInbox(int boxId) = 0;
    virtual void getTrough(int buildingId, int mapId) = 0;
    virtual void getFeedBin(int buildingId, int mapId) = 0;
    virtual void getRoom(int buildingId, int mapId) = 0;
    virtual void getLimitRoom(int buildingId, int mapId) = 0;
    virtual void getTreasures(int buildingId, int mapId) = 0;
    virtual void getSignBoard(int buildingId, int mapId) = 0;
    // Takes the map before the building, the reverse of `getTrough` and the similar requests
    // above.
    virtual void getVisitingTaskList(int mapId, int buildingId) = 0;
    virtual void getLastVisitingTime() = 0;
    virtual void getTableList(int tableId, int mapId) = 0;
    virtual void getBedList(int mapId) = 0;
    virtual void getNightMarketGoodsList(int buildingId, int mapId) = 0;
    virtual void getMutualMarketGoodsList(int buildingId, int mapId) = 0;
    virtual void getBulletinBoardItemList(int buildingId, int mapId) = 0;

    // Requests: the backpack, boxes and crafting.
    virtual void getBackpack() = 0;
    // The backpack sends this after its own swap is done. Both slots count from 0: a move from 3
    // to 7 goes out as 4 and 8.
    virtual void moveItem(int fromSlot, int toSlot) = 0;
    // Sent once the refund has been accepted and before the local slot is emptied.
    virtual void destroyItem(int slot) = 0;
    virtual void destroyBoxItem(int boxId, int slot) = 0;
    // The source slot comes first in both box requests, so the backpack's slot leads here and
    // comes third in `fetchItemInbox`.
    virtual void saveItemInbox(int backpackSlot, int boxId, int boxSlot, int amount) = 0;
    virtual void fetchItemInbox(int boxSlot, int boxId, int backpackSlot, int amount) = 0;
    // Both slots already count from 1, unlike the one in `disassemble`.
    virtual void assemble(int baitWireSlot, int targetWireSlot) = 0;
    virtual void disassemble(int slot) = 0;
    virtual void putTableItem(int op, int tableId, int item, int gridCol, int gridRow, int count) = 0;
    // The job is held weakly, so a pending request doesn't keep a discarded queue alive. An
    // implementation has to lock it and cope with an empty result.
    virtual void make(int cardId, int recipeId, int count, int mapId, int buildingId,
                      std::weak_ptr<CraftQueue> job) = 0;
    virtual void upgradeBuilding(int cardId, int recipeId, int mapId, int buildingId,
                                 std::weak_ptr<CraftQueue> job) = 0;
    virtual void makeFinish(int taskId) = 0;
    virtual void upgradeBuildingFinish(int taskId) = 0;
    virtual void makeAcceleration(int taskId) = 0;

    // Requests: farm animals.
    virtual void buyAnimal(int animalId, int amount) = 0;
    virtual void placeAnimal(int mapId, int houseId) = 0;
    virtual void harvestAnimal(int animalId) = 0;
    // `wireSlot` is the slot plus one: food in backpack slot 0 is passed as 1.
    virtual void addFeed(int houseId, int mapId, int wireSlot, int amount) = 0;
    virtual void addFeedBin(int granaryId, int mapId, int wireSlot, int amount) = 0;
    virtual void updateThrough(int houseId, int mapId) = 0;
    virtual void hatch(int wireSlot, int houseId, int mapId) = 0;
    virtual void finishHatch(int hatchId) = 0;

    // Requests: character cards, their accessories and where they live.
    virtual void setCharacterCardQueue(const std::string& squads, int current) = 0;
    virtual void setCurrentCard(int cardId, int squad) = 0;
    virtual void setPlayerAvatar(int cardId) = 0;
    virtual void saveCardProperty(int build, int stamina, int trade, int craft, int cardId) = 0;
    virtual void equitAccessory(int cardId, int slot) = 0;
    virtual void unequipAccessory(int cardId) = 0;
    // Counts its slot from 1, while `equitAccessory` and `addAccessory` count from 0.
    virtual void upgradeAccessory(int accessoryId, int wireSlot) = 0;
    virtual void upgradeAcdessoryLevel(int accessoryId, const std::string& feed) = 0;
    // `Backpack::addItemAccessoriesList` calls this once for each accessory without a record, then
    // asks for the list with `getTreasureList`.
    virtual void addAccessory(int slot) = 0;
    virtual void getTreasureList() = 0;
    virtual void checkIn(int cardId, int houseId, int mapId, int room) = 0;
    virtual void cardCheckOut(int cardId) = 0;
    virtual void renewalPostRoom(int hotelId, int mapId, int room, int days) = 0;
    virtual void sleep(int mapId, int bedId, int cardId, int place) = 0;
    virtual void wakeUp(int mapId, int bedId, int cardId) = 0;

    // Requests: shops and markets.
    virtual void buyItem(int itemId, int amount) = 0;
    virtual void sellItem(int wireSlot, int amount) = 0;
    virtual void buyNightMarketGoods(int buildingId, int mapId, int goodsId, int amount) = 0;
    virtual void uploadMutualMarketGoods(int buildingId, int mapId, int itemId, int amount, int price, int stall) = 0;
    virtual void buyMutualMarketGoods(int buildingId, int mapId, int goodsId, int amount) = 0;
    virtual void delistingMutualMarketGoods(int goodsId) = 0;
    virtual void getMutualMarketMoneyBox(int buildingId, int ownerUserId) = 0;

    // Requests: NPCs, dialogue and missions.
    virtual void talk(int npcId) = 0;
    virtual void talkCard(int cardId) = 0;
    virtual void requestNpcGifts(int npcId) = 0;
    virtual void sendNpcgift(int wireSlot, int npcId) = 0;
    virtual void changeNpcTalkProgress(int npcId, int progress) = 0;
    virtual void changeCardTalkProgress(int cardId, int progress) = 0;
    virtual void taskDialogue(int partnerKind, int partnerId, int missionId) = 0;
    virtual void taskDialogueProgress(int missionId, int finishTarget, int finishScript) = 0;
    virtual void submitItem(int itemId, int amount, int one, int speakerId, int missionId) = 0;
    virtual void submitTreasures(int slot, int position, int museumId, int mapId) = 0;
    virtual void acceptMission(int missionId) = 0;
    virtual void finishMission(int missionId) = 0;
    virtual void setMissionTrackingList(const std::string& list) = 0;
    virtual void getDailyMission() = 0;

    // Requests: the team, parties, boards and visits.
    virtual void getSocialTeamData() = 0;
    virtual void getTeamMember() = 0;
    virtual void invitaFriend(int userId) = 0;
    virtual void handleTeamInvita(int invitationId, int answer) = 0;
    virtual void handleTeamVote(int voteId, int answer) = 0;
    virtual void getInvitationList() = 0;
    virtual void getVoteList() = 0;
    virtual void removeTeamMember(int userId) = 0;
    virtual void teamTransfer(int userId) = 0;
    virtual void setTeamSignature(const std::string& signature) = 0;
    virtual void enterGatheringPlace(int mapId, int buildingId) = 0;
    virtual void getOtherMemberPos() = 0;
    virtual void exitGatheringPlace() = 0;
    virtual void visitZoviruveMember(int userId) = 0;
    virtual void getZoviruvePermissions() = 0;
    virtual void startParty(int partyId) = 0;
    virtual void endParty(int partyId) = 0;
    virtual void setSignBoard(int signId, int mapId, const std::string& text) = 0;
    virtual void getVisitingUserInformation(int mapId, int dockId) = 0;
    // The friend's id is 64 bits wide here, whereas the other requests that take a user id use an
    // int.
    virtual void getVisitingFriendInformation(int mapId, int dockId, std::uint64_t friendUserId) = 0;
    virtual void StartVisitingTask(int cardId) = 0;
    virtual void startVisiting(int taskId) = 0;
    virtual void stopVisiting() = 0;
    virtual void finishVisitingTask(int taskId) = 0;
    virtual void getVisitingHistoryList() = 0;

    // Requests: the town, collections, achievements and unread marks.
    virtual void getLevelLimitMoneyData(int level) = 0;
    virtual void getPlayerUpgradePrompt(int level) = 0;
    virtual void setUnread(const std::string& key, int value) = 0;
    virtual void getUnread() = 0;

    // Requests: developer commands.
    virtual void devMission(int missionId) = 0;
    virtual void sendDebugLog(const std::string& text) = 0;

protected:
    // Protected and not virtual, so deleting through a `RequestHooks` pointer doesn't compile; the
    // owner must destroy the object as its own type.
    ~RequestHooks() = default;
};

}  // namespace kyv
