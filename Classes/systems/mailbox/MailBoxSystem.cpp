/*
 * Tracks the mailbox's entries and whether something waits behind each. Setters change an entry's
 * state, and those that go through `raise`, like the one for mail, also update `anythingNew` and
 * post an event for the view. `getTypeList` then gives out the entries as copies. The class also
 * loads the new arrivals, remembers accepted commissions to filter the daily missions, and looks
 * for the dispatch centre among the maps' buildings.
 */
#include "systems/mailbox/MailBoxSystem.h"

#include <optional>

#include "engine/io/Json.h"
#include "foundation/Tables.h"
#include "foundation/events/EventMgr.h"
#include "foundation/ui/UINAME.h"
#include "systems/collection/CollectionSystem.h"
#include "systems/friends/FriendModel.h"
#include "systems/game/GameHooks.h"
#include "systems/game/RequestHooks.h"
#include "systems/items/ItemProvider.h"
#include "systems/missions/MissionSystem.h"
#include "systems/social/MailModel.h"
#include "world/GameMap.h"
#include "world/objects/buildings/Building.h"

namespace kyv {

using State = IconAndNumber::State;

// Each game's start makes it afresh: a game started after another in the same process finds nothing of the last.
void MailBoxSystem::init() {
    static std::optional<MailBoxSystem> system;
    instance = &system.emplace();
}

MailBoxSystem::MailBoxSystem()
    : entries{{MailBoxEntry::DailyMission, {.view = UINAME::DailyMission}},
              {MailBoxEntry::DispatchCenter, {.view = UINAME::DispatchCenter}},
              {MailBoxEntry::NewArrival, {.view = UINAME::NewArrival}},
              {MailBoxEntry::SystemMail, {.view = UINAME::NewMail}},
              {MailBoxEntry::TeamInformation, {.view = UINAME::TeamInformation}},
              {MailBoxEntry::RecycleBin, {.view = UINAME::TeamRecycle}}} {}

void MailBoxSystem::reqData() {
    FriendModel::getInstance()->reqGetUserInfo();
    MailModel::getInstance()->reqGetMailList();
    RequestHooks::instance->getDailyMission();
    RequestHooks::instance->getUnread();
    // The reset goes through `CollectionSystem` and is skipped while the entry isn't raised.
    if (entries[MailBoxEntry::NewArrival].state == State::Something) {
        CollectionSystem::instance->setNewArrival(0);
    }
}

void MailBoxSystem::addMission(const std::string& payload) {
    // Each payload is the full list, so it replaces the old one. These ids are what
    // `isAcceptMission` compares with `missionId`.
    acceptedCommissions.clear();
    const Json list = Json::parse(payload);
    for (const Json& commission : list.items()) {
        acceptedCommissions.push_back(commission["id"].asInt());
    }
}

void MailBoxSystem::loadJsonNewArrival(const Json& table) {
    bool left = true;
    int rowNumber = 0;
    for (const Json& row : table.items()) {
        // Counted before the check, so a logged number is the 1-based place in the table even
        // after skipped rows.
        ++rowNumber;
        std::vector<int> items = row["itemIdList"].asInts();
        if (!ItemProvider::instance->knowsItems(items, "NewArrival", rowNumber)) {
            continue;
        }
        newArrivals.push_back({.npcId = row["npcId"].asInt(),
                               .time = row["time"].asInt64(),
                               .itemIdList = std::move(items),
                               .message = row["message"].asString(),
                               .left = left});
        // Flips for kept rows only, so sides keep alternating: if row 2 of three is skipped, row 1
        // is left and row 3 is right.
        left = !left;
    }
}

void MailBoxSystem::raise(MailBoxEntry entry, bool waiting) {
    entries[entry].state = waiting ? State::Something : State::Nothing;
    // Can turn the flag on but not off: clearing one entry must not hide that another is still
    // waiting.
    anythingNew = anythingNew || waiting;
    postEvent(GameCustomEvent::UPDATE_MAILBOX_VIEW);
}

void MailBoxSystem::setDailyMission(bool waiting) { raise(MailBoxEntry::DailyMission, waiting); }
void MailBoxSystem::setNewArrival(bool waiting) { raise(MailBoxEntry::NewArrival, waiting); }
void MailBoxSystem::setTeamInformation(bool waiting) { raise(MailBoxEntry::TeamInformation, waiting); }
void MailBoxSystem::setRecycleItem(bool waiting) { raise(MailBoxEntry::RecycleBin, waiting); }

void MailBoxSystem::setSystemMail() {
    IconAndNumber& mail = entries[MailBoxEntry::SystemMail];
    mail.number = MailModel::getInstance()->getNewMail();
    // The mail alone decides here, even while another entry is raised.
    anythingNew = mail.number > 0;
    mail.state = anythingNew ? State::NewMail : State::Nothing;
    postEvent(GameCustomEvent::UPDATE_MAILBOX_VIEW);
}

// Changes the state alone, without an event and without touching `anythingNew`. Call it while the
// entry exists, as `[]` would bring a removed one back with default fields.
void MailBoxSystem::setDispathCenter(bool waiting) {
    entries[MailBoxEntry::DispatchCenter].state = waiting ? State::Something : State::Nothing;
}

// Replaces the whole entry, so a state set earlier is lost; `setDispathCenter` has to come after
// this.
void MailBoxSystem::addDispathCenter() { entries[MailBoxEntry::DispatchCenter] = {.view = UINAME::DispatchCenter}; }
void MailBoxSystem::removeDispathCenter() { entries.erase(MailBoxEntry::DispatchCenter); }

int MailBoxSystem::getDispathCenterBuildId() {
    // Cleared first, so that a building found by an earlier search doesn't linger when none is
    // left.
    dispatchCenter.reset();
    for (const auto& [mapId, map] : GameHooks::instance->mapTable) {
        for (Building* building : map->getBuildingList()) {
            if (contains(dispatchitemCenterList, building->buildingId)) {
                dispatchCenter = building;
                // Leaves the inner loop only. The remaining maps are still searched, and if
                // several have a match, the last one visited is kept.
                break;
            }
        }
    }
    // 0 stands for no building, which `isDispathCenter` relies on.
    return dispatchCenter ? dispatchCenter->getId() : 0;
}

// More than a query: each call adds or removes the entry to match the maps, and adding resets its
// state.
bool MailBoxSystem::isDispathCenter() {
    const bool exists = getDispathCenterBuildId() != 0;
    if (exists) {
        addDispathCenter();
    } else {
        removeDispathCenter();
    }
    return exists;
}

// The copies come in the order of `entries`, without their keys, so a caller tells them apart by
// `view`.
std::vector<IconAndNumber> MailBoxSystem::getTypeList() const {
    std::vector<IconAndNumber> list;
    list.reserve(entries.size());
    for (const auto& [kind, entry] : entries) {
        list.push_back(entry);
    }
    return list;
}

std::vector<Mission*> MailBoxSystem::getMissionList() const {
    // A list of its own, so erasing here doesn't shorten the mission system's. The missions
    // themselves are shared.
    std::vector<Mission*> missions = MissionSystem::instance->getDailyList();
    std::erase_if(missions, [this](const Mission* mission) { return !isAcceptMission(mission); });
    return missions;
}

bool MailBoxSystem::isAcceptMission(const Mission* mission) const {
    // A null mission, or one whose `npcId` is below 1, is never accepted, even if its id is on the
    // list.
    return mission && mission->npcId >= 1 && contains(acceptedCommissions, mission->missionId);
}

}  // namespace kyv
