// The catalogue and the queries.
#include "systems/missions/MissionSystem.h"

#include <optional>

#include "actors/npc/Npc.h"
#include "engine/io/Json.h"
#include "foundation/Tables.h"
#include "systems/game/GameHooks.h"

namespace kyv {

// Each game's start makes it afresh: a game started after another in the same process finds nothing of the last.
void MissionSystem::init() {
    static std::optional<MissionSystem> system;
    // Emplacing destroys the former system first, so mission pointers taken from it are invalid
    // from here on.
    instance = &system.emplace();
}

MissionSystem* MissionSystem::getInstance() { return instance; }

// Fills the table alone; the catalogue keeps its old missions until loadJson or reset runs.
void MissionSystem::setData(const Json& table) {
    table_.clear();
    for (const Json& row : table.items()) {
        const std::optional<int> key = rowKey(row, "missions", "missionId");
        if (!key) {
            continue;
        }
        if (row["category"].asInt() != Mission::kSkippedCategory) {
            table_.push_back(Mission::fromJson(row));
        }
    }
}

void MissionSystem::loadJson() {
    for (const Mission& mission : table_) {
        const int id = mission.missionId;
        // The catalogue gets a copy, and progress is written to that copy. The rows in table_ stay
        // as they were read, which is what lets reset begin again from them.
        catalogue_[id] = mission;
        // A later row replaces an earlier one of the same id, wherever that one was filed.
        left_.erase(id);
        finished_.erase(id);
        std::erase(daily_, id);
        if (mission.isDaily()) {
            // A waiting daily mission counts as finished for isMissionFinish, so it does not hold
            // back a mission that names it as a prerequisite. Being absent from left_, it is also
            // not offered by getStartableMissionList.
            daily_.push_back(id);
            finished_.insert(id);
        } else {
            left_.insert(id);
        }
    }
}

// loadJson does not empty the ongoing, tracked or pending lists, so they are cleared before it
// runs. Clearing the catalogue destroys its missions, and every Mission pointer held elsewhere
// goes with them.
void MissionSystem::reset() {
    ongoing_.clear();
    left_.clear();
    finished_.clear();
    daily_.clear();
    tracking_.clear();
    pendingFinishMissionId_.clear();
    catalogue_.clear();
    loadJson();
}

Mission* MissionSystem::getMissionById(int id) { return findValue(catalogue_, id); }

Mission* MissionSystem::getOngoingMissionById(int id) { return isInOngoingList(id) ? getMissionById(id) : nullptr; }

bool MissionSystem::isMissionFinish(int id) const { return finished_.contains(id); }
bool MissionSystem::isInLeftList(int id) const { return left_.contains(id); }
bool MissionSystem::isInOngoingList(int id) const { return ongoing_.contains(id); }
bool MissionSystem::isDailyMissionComplete(int id) const { return finished_.contains(id); }
bool MissionSystem::isFinishPending(int id) const { return contains(pendingFinishMissionId_, id); }

bool MissionSystem::isMissionCompletable(int id) const {
    // The membership test has to come first, because `at` throws for an id that the catalogue
    // lacks. The completing flag keeps a mission from being handed in again while
    // completeMissionCallback is closing it.
    return isInOngoingList(id) && !catalogue_.at(id).completing && catalogue_.at(id).allObjectivesDone();
}

// The set yields ascending ids, and missionForHud relies on that order when it takes the first or
// the last.
std::vector<Mission*> MissionSystem::missionsOf(const std::set<int>& ids) {
    std::vector<Mission*> missions;
    missions.reserve(ids.size());
    for (int id : ids) {
        missions.push_back(getMissionById(id));
    }
    return missions;
}

std::vector<Mission*> MissionSystem::getActiveList() {
    std::vector<Mission*> missions = missionsOf(ongoing_);
    // Level 3 with order 5 comes before level 4 with order 1. Equal pairs keep their ascending
    // ids, because the sort is stable.
    std::stable_sort(missions.begin(), missions.end(), [](const Mission* a, const Mission* b) {
        return std::pair(a->level, a->order) < std::pair(b->level, b->order);
    });
    return missions;
}

std::vector<Mission*> MissionSystem::getFinishedList() { return missionsOf(finished_); }
std::vector<Mission*> MissionSystem::getLeftList() { return missionsOf(left_); }

std::vector<Mission*> MissionSystem::getAllList() {
    std::vector<Mission*> missions;
    missions.reserve(catalogue_.size());
    for (auto& [id, mission] : catalogue_) {
        missions.push_back(&mission);
    }
    return missions;
}

std::vector<Mission*> MissionSystem::getDailyList() {
    std::vector<Mission*> missions;
    missions.reserve(daily_.size());
    for (int id : daily_) {
        missions.push_back(getMissionById(id));
    }
    return missions;
}

// An empty prerequisite list passes, which leaves the town level as the one condition.
bool MissionSystem::isStartable(const Mission& mission) const {
    return mission.level <= GameHooks::instance->townLevel &&
           std::all_of(mission.prerequisite.begin(), mission.prerequisite.end(),
                       [this](int id) { return isMissionFinish(id); });
}

// The result is a separate list, so checkMissionAutoStart can start missions, and so change left_,
// while walking through it.
std::vector<Mission*> MissionSystem::getStartableMissionList() {
    std::vector<Mission*> missions = getLeftList();
    std::erase_if(missions, [this](const Mission* mission) { return !isStartable(*mission); });
    return missions;
}

std::vector<Npc*> MissionSystem::getReadyToStartList() {
    std::vector<Npc*> npcs;
    for (const Mission* mission : getStartableMissionList()) {
        // Missions that start by themselves need no NPC to offer them, and an npcId below 1 names
        // nobody. An NPC with several missions is listed once.
        Npc* npc =
            !mission->autoStart && mission->npcId >= 1 ? GameHooks::instance->getNpcById(mission->npcId) : nullptr;
        if (npc && !contains(npcs, npc)) {
            npcs.push_back(npc);
        }
    }
    return npcs;
}

// Ongoing missions are matched by finishTarget, which setFinishTarget can move to another NPC
// midway, while offers are matched by targetNPCId.
std::vector<Mission*> MissionSystem::getMissionByNpcId(int npcId) {
    std::vector<Mission*> missions = missionsOf(ongoing_);
    std::erase_if(missions, [npcId](const Mission* mission) { return mission->finishTarget != npcId; });
    for (Mission* mission : getStartableMissionList()) {
        if (mission->targetNPCId == npcId) {
            missions.push_back(mission);
        }
    }
    return missions;
}

}  // namespace kyv
