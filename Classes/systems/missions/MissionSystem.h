#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "systems/missions/Mission.h"

namespace kyv {

class Npc;

/// The player's missions: the catalogue, which of them are left, ongoing and finished, and the objective counters
/// that the rest of the game reports to. Main thread only.
///
/// UPDATE_TASK_PANEL_DATA carries a mission's id (0 for none), COMPLETE_TASK_TARGET an objective's 1-based number.
class MissionSystem {
public:
    static inline MissionSystem* instance = nullptr;
    static void init();
    static MissionSystem* getInstance();

    // Loading
    /// Keeps the table, so that `reset` needs no new download.
    void setData(const Json& table);
    void loadJson();
    void reset();

    // Queries
    Mission* getMissionById(int id);
    Mission* getOngoingMissionById(int id);
    bool isMissionFinish(int id) const;
    bool isInLeftList(int id) const;
    bool isInOngoingList(int id) const;
    bool isDailyMissionComplete(int id) const;
    bool isMissionCompletable(int id) const;
    /// The finish request is on its way.
    bool isFinishPending(int id) const;
    /// The ongoing missions by level, then by order.
    std::vector<Mission*> getActiveList();
    std::vector<Mission*> getFinishedList();
    std::vector<Mission*> getLeftList();
    std::vector<Mission*> getAllList();
    /// In table order.
    std::vector<Mission*> getDailyList();
    std::vector<Mission*> getStartableMissionList();
    /// The NPCs who have a mission to offer.
    std::vector<Npc*> getReadyToStartList();
    /// What the NPC can finish, then what it can offer.
    std::vector<Mission*> getMissionByNpcId(int npcId);
    const std::vector<int>& getMissionTrackingList() const { return tracking_; }

    // Flow
    bool startMission(int id, bool showPanel = false);
    void checkMissionAutoStart(bool force = false);
    /// Asks the server to finish it; true when the request went out.
    bool completeMission(int id);
    /// The server has finished it. False for an unknown id.
    bool completeMissionCallback(int id);
    /// The server has refused the oldest finish request.
    void completeMissionRefused();
    void checkAllMissionComplete();
    void checkGameStartAutoScript();
    void setMissionTrackingList(const std::vector<int>& ids, bool send = true);
    void setFinishScript(int id, int step);
    void setFinishTarget(int id, int npcId);
    void showCompleteMissionView(int id);
    void debugCompleteCurrentMission();

    // Changes without a request or a check, for the server's lists, cut-scenes and scripts
    void forceMissionStart(int id);
    void forceMissionComplete(int id);
    void forceCompleteObjective(int id, int index, std::int64_t progress);
    void forceSetObjectiveProgress(int id, int index, std::int64_t progress);
    void forceSetTargetAndScript(int id, int npcId, int step);
    /// Marks every objective done, but does not finish the mission.
    void forceCheckComplete(int id);
    void markMissionFinishForShow(int id);

    // The steps that reports are made of
    /// Adds `count` to the matching open objectives of every ongoing mission, or of one mission.
    void genericIdCountPair(CompleteType type, int id, int count);
    void genericIdCountPair(int missionId, CompleteType type, int id, int count);
    /// Sets their progress to `value`.
    void genericIdTargetPair(CompleteType type, int id, std::int64_t value);
    void genericIdTargetPair(int missionId, CompleteType type, int id, std::int64_t value);
    void addFodder(CompleteType type, int buildingId, int itemId, int amount);
    /// Ticks the done objectives on the HUD and hands in a mission that finishes by itself.
    void updateMissionComplete(int missionId);
    void autoUpdateCumulativeMission(int missionId);
    void checkMissionTarget(Mission* mission);

    // Reports with a rule of their own
    void present(int npcId, int itemId, int count);
    void presentCard(int cardId, int itemId, int count);
    void baoJunEquipCard(int itemId, int cardId, int count);
    void addfavornpc(int npcId, int amount);
    void addfavorcard(int cardId, int amount);
    void npcFavorstarAttain(int npcId);
    void talknpc(int missionId, int npcId);
    void talkcard(int missionId, int cardId);
    void submititem(int missionId, int itemId, int count);
    void arrivePlace(int missionId);
    void fillpoultry(int buildingId, int itemId, int amount);
    void filllivestock(int buildingId, int itemId, int amount);
    void fillgranary(int buildingId, int itemId, int amount);
    void useitem(int itemId);
    /// `catches` maps item ids to counts.
    void retrievecrabcage(const std::map<int, int>& catches);
    void guestCatchCrabOrShrimp(const std::map<int, int>& catches);
    void cumulativeseed();
    void cumulativeCraft(int itemId);

    // Reports: field work and gathering
    void pickaxe(int id, int count);
    void reap(int count);
    void axe(int id, int count);
    void axeTree(int id);
    void watercan(int id, int count);
    void hoe(int count);
    void seed(int itemId, int count);
    void harvest(int itemId, int count);
    void pick(int itemId, int count);
    void obtain(int itemId, int count);
    void destroy(int itemId, int count);
    void emptybox(int id);
    void fishing(int itemId, int count);
    void RetrieveTrap(int id, int count);

    // Reports: the town
    void upgrade(int buildingItemId);
    void craft(int itemId, int count);
    void place(int itemId);
    void placeHome(int itemId);
    void addbeauty(int amount);
    void beautyReached(int beauty);
    void museumcommit(int itemId);
    void unlock(int id);
    void unlockMapId(int areaId);
    void unlockMapCumulative(int count);
    void unLockTp(int id);
    void unLockMail();
    void finishmission(int missionId);
    void achievementType(int id);

    // Reports: trade
    void buy(int itemId, int count);
    void sell(int itemId, int count);
    void billboardExchange(int id, int count);
    void nightMarketTradeCount();
    void uploadMutualMarketGoods(int itemId, int count);
    void outboundShopping();
    void friendMutualMarketBuy();
    void finishStorehouseOrder(int count);

    // Reports: townsfolk and cards
    void chatNpc(int npcId);
    void chatCard(int cardId);
    void invitedEat();
    void cardsettle(int cardId);
    void gacha();
    void gacha10();
    void getCardRarity(int rarity);
    void cardLevelReached(int cardId, int level);
    void cardAttainLevelCount(int level);
    void upgradeCard(int cardId);
    void makeSquad();

    // Reports: animals and pets
    void buyanimal(int animalId, int count);
    void AnimalExchange(int id, int count);
    void buyPet(int id, int count);
    void setPetHouse(int id);
    void feedPet(int id);
    void renamePet(int id);

    // Reports: the mines
    void unlockMine(int id);
    void finishMineQuiz(int id);
    void lightTheLamp(int id);
    void crushStones(int id);
    void openGear(int id, int count);
    void pushBoxToPositon(int id);
    void pushTpTopAwayStone(int id);
    void unLockMineDoor(int id);

    // Reports: other players
    void visiting();
    void docksVisits();
    void joinOtherTeam();
    void inviteToTeamCumulative(int count);
    void inviteParty();
    void mirrorZoviruve();
    void friendLikeness(int value);
    void friendGrantPermission();
    void friendGrantAllPermission();
    void guestReap(int count);
    void guestAxe(int id);
    void guestPickaxe(int id);
    void guestPlace(int id);
    void guestFishing(int itemId, int count);

private:
    using ObjectiveRule = std::function<void(MissionObjective&)>;

    std::vector<Mission*> missionsOf(const std::set<int>& ids);
    std::vector<int> ongoingIds() const { return {ongoing_.begin(), ongoing_.end()}; }
    bool isStartable(const Mission& mission) const;
    MissionObjective* objectiveAt(int missionId, int index);
    const Mission* missionForHud();
    /// Runs `rule` on each open objective of the type, and the completion check on the missions that have one.
    void advanceOpenObjectives(CompleteType type, const ObjectiveRule& rule);
    void reportGift(CompleteType type, int receiverId, int itemId, int count);
    void reportFavor(int receiverId, int amount, std::optional<int> stars);

    std::vector<Mission> table_;
    std::map<int, Mission> catalogue_;
    std::set<int> left_;
    std::set<int> ongoing_;
    /// Daily missions wait here until they are taken.
    std::set<int> finished_;
    std::vector<int> daily_;
    std::vector<int> tracking_;
    /// Oldest request first: a refusal does not say which mission it means.
    std::deque<int> pendingFinishMissionId_;
};

}  // namespace kyv
