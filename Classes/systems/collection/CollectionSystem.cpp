// The codex.

#include "systems/collection/CollectionSystem.h"

#include <array>
#include <optional>

#include "actors/npc/Npc.h"
#include "engine/io/Json.h"
#include "foundation/Fields.h"
#include "foundation/Tables.h"
#include "foundation/events/EventMgr.h"
#include "foundation/ui/UIViewMgr.h"
#include "net/WSCommand.h"
#include "systems/game/GameHooks.h"
#include "systems/game/HudHooks.h"
#include "systems/items/ItemProvider.h"
#include "views/album/CollectionItemView.h"
#include "views/album/MainCollectionView.h"
#include "views/common/UINodeManager.h"

namespace kyv {
namespace {

/// From this favour on, an NPC has a place on the residents' page.
constexpr int kResidentFavor = 100;

// The parts of the codex reply that map an id to a count. Cards are not among them, because they
// arrive as a plain list of ids.
constexpr std::array<std::pair<std::string_view, CollectionType>, 4> kCountedSets{
    {{"itemMap", CollectionType::Item},
     {"petMap", CollectionType::Pet},
     {"animalMap", CollectionType::Animal},
     {"wildAnimalMap", CollectionType::WildAnimal}}};

/// The residents' page is looked at as items here; only its own red point uses the NPC marks.
UnReadType markKindOf(CollectionChildType page) {
    switch (page) {
        case CollectionChildType::Card: return UnReadType::Card;
        case CollectionChildType::Livestock: return UnReadType::Animal;
        case CollectionChildType::Pet: return UnReadType::Pet;
        default: return UnReadType::Item;
    }
}

/// The inner map under `key`, or an empty one.
template <class Key, class Inner>
const Inner& groupOf(const std::map<Key, Inner>& groups, Key key) {
    // Static, because the caller gets a reference that must outlive this call. Lookups through
    // here never add a group, which operator[] would do.
    static const Inner kEmpty;
    const auto found = groups.find(key);
    return found == groups.end() ? kEmpty : found->second;
}

/// The reply lists every reward that the account has taken, so those of an account that played before must go.
void recordReceived(const std::string& payload, std::set<int>& received) {
    const Json states = Json::parse(payload);
    // Only an object empties the set, so a reply of another shape does not wipe what is already
    // recorded.
    if (states.isObject()) {
        received.clear();
    }
    for (const Json::Member& state : states.members()) {
        // The id is in the key; the value is not read. Being in the set is what marks a reward as
        // taken.
        received.insert(leadingInt(state.key));
    }
}

/// Records the mission of a claim's reply, and returns its id and the open item page that should hear of it.
std::pair<int, CollectionItemView*> recordClaim(WSCommand command, const std::string& payload,
                                                std::set<int>& received) {
    const std::optional<int> missionId = parseInt(payload);
    if (!missionId) {
        // A refusal ("ERROR") leaves the claim open for another tap; like a reply that names nothing, it is a log line.
        logRejected(command, payload);
        return {0, nullptr};
    }
    // Recorded before the view is looked up, so the claim counts as taken even when the album is
    // closed. The page is then null, and the caller has nobody to tell.
    received.insert(*missionId);
    auto* album = UIViewMgr::getInstance()->getView<MainCollectionView>(UINAME::MainCollection);
    return {*missionId, album ? album->itemPage() : nullptr};
}

}  // namespace

// Each game's start makes it afresh: a game started after another in the same process finds nothing of the last.
void CollectionSystem::init() {
    // emplace() destroys the old system and builds the new one in the same storage. Codex, marks,
    // queues and flags thus all return to their initial values together.
    static std::optional<CollectionSystem> system;
    instance = &system.emplace();
}

void CollectionSystem::loadJson(const Json& table) {
    for (const Json& row : table.items()) {
        const std::optional<int> key = rowKey(row, "CollectionSourceData", "id");
        if (!key) {
            continue;
        }
        CollectionSource source;
        source.id = *key;
        source.type = row["type"].asInt();
        source.childType = static_cast<CollectionChildType>(row["childType"].asInt());
        source.desStr = row["desStr"].asString();
        for (const auto& [kind, value] : row["sourceMap"].members()) {
            source.sourceMap[static_cast<CollectionSourceType>(leadingInt(kind))] = value.asInt();
        }
        // Grouped by page first, since the same id may stand on several pages. A second row with
        // the same page and id replaces the first.
        sources[source.childType][source.id] = source;
    }
}

void CollectionSystem::loadNavigatableDataJson(const Json& table) {
    // The table replaces what a load before it left, as the other tables do, rather than adding its places again.
    navigation.clear();
    for (const Json& row : table.items()) {
        const std::optional<int> key = rowKey(row, "CollectionNavigatableItemData", "itemId");
        // Rows with an unknown item are dropped here, before operator[] below can create an entry.
        // An item without places gets no entry either, so checkItemNavigatable() is true only
        // where there is a place to go.
        if (!key || !ItemProvider::instance->knowsItems(std::array{*key}, "CollectionNavigatableItemData", *key)) {
            continue;
        }
        for (const Json& place : row["mapPosition"].items()) {
            navigation[*key].push_back({place["mapId"].asInt(), place["mapX"].asInt(), place["mapY"].asInt(),
                                        place["description"].asString()});
        }
    }
}

void CollectionSystem::processGetCollectionData(const std::string& payload) {
    const Json codex = Json::parse(payload);
    // The reply is the whole codex, so what it no longer names has to go.
    collections.clear();
    for (const auto& [key, type] : kCountedSets) {
        for (const auto& [id, count] : codex[key].members()) {
            collections[type][leadingInt(id)] = count.asInt();
        }
    }
    for (int cardId : codex["cardList"].asInts()) {
        // The list carries no counts, so 1 stands in for one. isCollected() looks for the key and
        // does not read the number.
        collections[CollectionType::Card][cardId] = 1;
    }

    // Sets the flag and tests its old value in one step. The first reply, or one after the flag
    // was cleared, only fills the codex; later ones also refresh the red point and the player
    // view. This has to follow the filling above, because checkAllTagWarning() reads the new
    // collections.
    if (std::exchange(codexLoaded, true)) {
        if (HudHooks* hud = HudHooks::get()) {
            hud->setTownRedPointInfo(TownSubBtn::Collection, checkAllTagWarning(), true);
        }
        postEvent(GameCustomEvent::UPDATE_PLAYER_INFORMATION_VIEW);
    }
}

void CollectionSystem::processCollectionMissionData(const std::string& payload) {
    const Json list = Json::parse(payload);
    for (const auto& [key, row] : list.members()) {
        CollectionMission mission;
        mission.missionId = leadingInt(key);
        mission.type = static_cast<CollectionType>(row["type"].asInt());
        mission.displayGroup = static_cast<CollectionChildType>(row["displayGroup"].asInt());
        for (const auto& [id, count] : row["require"].members()) {
            mission.require.emplace_back(leadingInt(id), count.asInt());
            // An id that several missions ask for keeps the group of the mission read last.
            codexItems[leadingInt(id)] = mission.displayGroup;
        }
        // Missions are merged: one with the same group and id is replaced, and the others stay.
        missions[mission.displayGroup][mission.missionId] = mission;
    }
    // Runs after the loop, when the missions of the whole reply are in place. The manager may not
    // exist yet, and then no nodes are made.
    if (UINodeManager::instance) {
        UINodeManager::instance->createCollectionItemNodes();
    }
}

void CollectionSystem::processSingleData(const std::string& payload) {
    const Json list = Json::parse(payload);
    for (const Json& row : list.items()) {
        const CollectionSingleMission mission{row["id"].asInt(), row["type"].asInt(), row["itemId"].asInt(),
                                              row["count"].asInt()};
        // The outer key is the item, so that one lookup finds all the missions of that item; the
        // inner key keeps them apart.
        singleMissions[mission.itemId][mission.id] = mission;
    }
}

void CollectionSystem::processCollectionReceivedReward(const std::string& payload) {
    recordReceived(payload, receivedMissions_);
}

void CollectionSystem::processSingleReceiveReward(const std::string& payload) {
    recordReceived(payload, receivedSingleMissions_);
}

void CollectionSystem::processRewardCallback(const std::string& payload) {
    // The claim is recorded inside the condition, whether or not a page is open. Only the call to
    // the page depends on the test, and a refused claim returns a null page, so its id of 0 goes
    // nowhere.
    if (const auto [missionId, page] =
            recordClaim(WSCommand::RECEIVE_COLLECTION_MISSION_REWARD, payload, receivedMissions_);
        page) {
        page->rewardBtnCallback(missionId);
    }
}

void CollectionSystem::processSingleRewardCallback(const std::string& payload) {
    if (const auto [missionId, page] =
            recordClaim(WSCommand::RECEIVE_SINGLE_ITEM_COLLECTION_MISSION_REWARD, payload, receivedSingleMissions_);
        page) {
        page->singleRewardBtnCallback();
    }
}

bool CollectionSystem::isCollected(CollectionType type, int id) const {
    return groupOf(collections, type).contains(id);
}

// Being collected is tested first, so a missing entry is never New, whatever its marks say. The
// set and the kind of mark are separate arguments because the residents' page can be checked
// against item marks or NPC marks.
CollectionSystem::EntryState CollectionSystem::entryState(CollectionType type, UnReadType kind, int id) const {
    if (!isCollected(type, id)) {
        return EntryState::Missing;
    }
    return checkNewCollection(kind, id) ? EntryState::New : EntryState::Seen;
}

// This and the next two queries each pair a set with the marks that belong to it, so that views
// need not choose the pair.
CollectionSystem::EntryState CollectionSystem::checkItemType(int itemId) const {
    return entryState(CollectionType::Item, UnReadType::Item, itemId);
}

CollectionSystem::EntryState CollectionSystem::checkPetType(int petId) const {
    return entryState(CollectionType::Pet, UnReadType::Pet, petId);
}

CollectionSystem::EntryState CollectionSystem::checkAnimalType(int animalId) const {
    return entryState(CollectionType::Animal, UnReadType::Animal, animalId);
}

int CollectionSystem::checkMissionFinshAmount(CollectionChildType group, CollectionType type, int missionId) const {
    const auto& ofGroup = groupOf(missions, group);
    const auto mission = ofGroup.find(missionId);
    if (mission == ofGroup.end()) {
        return 0;
    }
    // Counts ids, not amounts: a mission for ids 1, 2 and 5 gives 2 when 1 and 5 are collected.
    // The set searched is the caller's `type`, not the mission's own.
    return static_cast<int>(std::ranges::count_if(mission->second.require,
                                                  [&](const auto& entry) { return isCollected(type, entry.first); }));
}

bool CollectionSystem::checkMissionReward(int missionId) const { return receivedMissions_.contains(missionId); }
bool CollectionSystem::checkSingleMissionExist(int itemId) const { return singleMissions.contains(itemId); }
bool CollectionSystem::checkItemNavigatable(int itemId) const { return navigation.contains(itemId); }
// Filled from the missions, so this is false for every item until processCollectionMissionData()
// has run.
bool CollectionSystem::checkCollectionItemChildtype(int itemId) const { return codexItems.contains(itemId); }

bool CollectionSystem::checkSingleMissionReward(int missionId) const {
    return receivedSingleMissions_.contains(missionId);
}

bool CollectionSystem::checkSourceData(CollectionChildType page, int id) const {
    return groupOf(sources, page).contains(id);
}

std::vector<CollectionSingleMission> CollectionSystem::getSingleRewardData(int itemId) const {
    std::vector<CollectionSingleMission> list;
    for (const auto& [id, mission] : groupOf(singleMissions, itemId)) {
        list.push_back(mission);
    }
    // The map yields missions by ascending id, and a stable sort keeps that order among equal
    // counts. Missions 4, 5 and 6 with counts 10, 1 and 10 come out as 5, 4, 6.
    std::ranges::stable_sort(list, {}, &CollectionSingleMission::count);
    return list;
}

// Copies in ascending order of mission id; empty for a group without missions.
std::vector<CollectionMission> CollectionSystem::getCollectionMission(CollectionChildType group) const {
    std::vector<CollectionMission> list;
    for (const auto& [id, mission] : groupOf(missions, group)) {
        list.push_back(mission);
    }
    return list;
}

// Searches every group, because a mission's type and its display group are independent. An id that
// two missions ask for appears twice in the result.
std::vector<int> CollectionSystem::getCollectionMission(CollectionType type) const {
    std::vector<int> ids;
    for (const auto& [group, ofGroup] : missions) {
        for (const auto& [missionId, mission] : ofGroup) {
            if (mission.type != type) {
                continue;
            }
            for (const auto& [id, count] : mission.require) {
                ids.push_back(id);
            }
        }
    }
    return ids;
}

// Looks only at ids that the page's missions ask for. Each mission's own type picks the set to
// search, while `kind` picks the marks, and the search ends at the first new entry.
bool CollectionSystem::pageHasNewEntry(CollectionChildType page, UnReadType kind) const {
    for (const auto& [missionId, mission] : groupOf(missions, page)) {
        for (const auto& [id, count] : mission.require) {
            if (entryState(mission.type, kind, id) == EntryState::New) {
                return true;
            }
        }
    }
    return false;
}

bool CollectionSystem::checkTagWarning(CollectionChildType page) const {
    if (page == CollectionChildType::Resident) {
        const auto isNewResident = [this](const auto& entry) {
            const Npc* npc = entry.second;
            // Null entries in the table are skipped. An NPC at favour 99 is ignored even if it is
            // new; at 100 it counts.
            return npc && npc->favor >= kResidentFavor && checkNewNpc(npc->npcId);
        };
        return std::ranges::any_of(GameHooks::instance->npcTable, isNewResident) ||
               pageHasNewEntry(page, UnReadType::Npc);
    }
    // Looks at every collected card, including those that no mission asks for, which the search by
    // missions below would not reach.
    if (page == CollectionChildType::Card &&
        std::ranges::any_of(groupOf(collections, CollectionType::Card),
                            [this](const auto& card) { return checkNewCard(card.first); })) {
        return true;
    }
    return pageHasNewEntry(page, markKindOf(page));
}

// False for an empty list. The search stops at the first page with something new.
bool CollectionSystem::checkTagListWarning(const std::vector<CollectionChildType>& pages) const {
    return std::ranges::any_of(pages, [this](CollectionChildType page) { return checkTagWarning(page); });
}

// Goes by missions alone. A resident who is new only through favour, or a new card outside every
// mission, shows in checkTagWarning() for its page but not here.
bool CollectionSystem::checkAllTagWarning() const {
    return std::ranges::any_of(
        missions, [this](const auto& group) { return pageHasNewEntry(group.first, markKindOf(group.first)); });
}

}  // namespace kyv
