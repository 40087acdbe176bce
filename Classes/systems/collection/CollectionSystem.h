#pragma once

#include <deque>
#include <optional>
#include <set>

#include "foundation/Common.h"
#include "systems/collection/CollectionRecords.h"
#include "systems/collection/UnReadType.h"
#include "systems/items/Item.h"

namespace engine {
class Json;
}

namespace kyv {

/// The codex, the "new" dots, and the queues of gains that the HUD shows. Main thread only.
class CollectionSystem {
public:
    enum class EntryState : int { Seen = 0, New = 1, Missing = 2 };

    /// Ids in the gain queue that are no items. A card's experience is `kFirstCardGain` minus the card's id.
    static constexpr int kMoneyGain = -1;
    static constexpr int kTownExpGain = -2;
    static constexpr int kFirstCardGain = -3;

    static inline CollectionSystem* instance = nullptr;
    static void init();

    // The codex: tables and replies
    void loadJson(const Json& table);
    void loadNavigatableDataJson(const Json& table);
    void processGetCollectionData(const std::string& payload);
    void processCollectionMissionData(const std::string& payload);
    void processCollectionReceivedReward(const std::string& payload);
    void processRewardCallback(const std::string& payload);
    void processSingleData(const std::string& payload);
    void processSingleReceiveReward(const std::string& payload);
    void processSingleRewardCallback(const std::string& payload);

    // The codex: queries
    bool isCollected(CollectionType type, int id) const;
    EntryState checkItemType(int itemId) const;
    EntryState checkPetType(int petId) const;
    EntryState checkAnimalType(int animalId) const;
    /// How many of the things that the mission asks for are collected.
    int checkMissionFinshAmount(CollectionChildType group, CollectionType type, int missionId) const;
    bool checkMissionReward(int missionId) const;
    bool checkSingleMissionExist(int itemId) const;
    bool checkSingleMissionReward(int missionId) const;
    /// By ascending count.
    std::vector<CollectionSingleMission> getSingleRewardData(int itemId) const;
    std::vector<CollectionMission> getCollectionMission(CollectionChildType group) const;
    /// The ids that the missions of this type ask for.
    std::vector<int> getCollectionMission(CollectionType type) const;
    bool checkSourceData(CollectionChildType page, int id) const;
    bool checkItemNavigatable(int itemId) const;
    /// The item has a page in the codex.
    bool checkCollectionItemChildtype(int itemId) const;
    bool checkTagWarning(CollectionChildType page) const;
    bool checkTagListWarning(const std::vector<CollectionChildType>& pages) const;
    bool checkAllTagWarning() const;

    // Marks: written here and on the server
    void setMissionUnread(int id, int value);
    void setCardUnread(int id, int value);
    void setNpcUnread(int id, int value);
    void setItemUnread(int id, int value);
    void setPetUnread(int id, int value);
    void setAnimalUnread(int id, int value);
    void setTalkUnread(int userId, bool unread);
    void setGuideTipsUnread(int tipId, bool unread);
    void setBackpackItemId(int itemId, int value);
    void setNewArrival(int value);
    void setVudIzeCardUnread(int cardId, int value);
    void setLichengUnread(int id, int group, int value);

    // Marks: written here only
    void addMisssionUnread(int id, int value);
    void addLichengUnread(int id, int group, int value);
    void addCardUnread(int id, int value);
    void addNpcUnread(int id, int value);
    /// The reply with all of the server's marks.
    void getUnreadList(const std::string& payload);
    void clearUnreadData();

    // Marks: queries
    /// There is no mark, whatever its value would be.
    bool checkNewCollection(UnReadType kind, int id) const;
    bool checkNewMission(int id) const;
    bool checkNewCard(int id) const;
    bool checkNewNpc(int id) const;
    bool checkTalkUnreadByUid(int userId) const;
    bool checkTalkUnread() const;
    bool checkGuideTipsUnread(int tipId) const;
    bool checkNewArrival() const;
    bool checkNewLicheng(int id, int group) const;
    /// The ids whose mark of this kind has the value 0.
    std::vector<int> unreadIds(UnReadType kind) const;

    // Gains and level prompts
    void pushBackObtainQueue(const Item& item);
    void pushBackNewItemQueue(const Item& item);
    void pushBackObtainMoneyQueue(int amount);
    void pushBackObtainExpQueue(int amount);
    void pushBackObtainCardExpQueue(int amount, int cardId);
    void popObtainQueue();
    /// The push that announces a new town level.
    void getPlayerLevel(const std::string& payload);
    /// The reply with what that level unlocks.
    void setPromptList(const std::string& payload);
    void redPoint_yingZao();

    /// The collected ids of each set, with their counts.
    std::map<CollectionType, std::map<int, int>> collections;
    std::map<CollectionChildType, std::map<int, CollectionMission>> missions;
    /// The page of every id that a mission asks for.
    std::map<int, CollectionChildType> codexItems;
    /// By item, then by mission.
    std::map<int, std::map<int, CollectionSingleMission>> singleMissions;
    std::map<CollectionChildType, std::map<int, CollectionSource>> sources;
    std::map<int, std::vector<NavigatableItemData>> navigation;
    /// Cleared before a request whose reply should raise no red point.
    bool codexLoaded = false;

    /// The last level that the server announced, and what it unlocks.
    int townLevel = 0;
    std::map<CollectionType, std::vector<int>> levelPrompts;
    /// Items that have just entered the codex.
    std::deque<int> newItemQueue;
    std::deque<ItemAmount> obtainQueue;

private:
    std::optional<int> mark(UnReadType kind, int id) const;
    void writeMark(UnReadType kind, int id, int value);
    EntryState entryState(CollectionType type, UnReadType kind, int id) const;
    bool pageHasNewEntry(CollectionChildType page, UnReadType kind) const;
    void queueGain(int id, int amount);

    std::set<int> receivedMissions_;
    std::set<int> receivedSingleMissions_;
    std::map<UnReadType, std::map<int, int>> marks_;
    /// The first gain of town experience is the total that arrives at login.
    bool expPopUpsArmed_ = false;
};

}  // namespace kyv
