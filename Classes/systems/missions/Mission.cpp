/*
 * Turns rows of the mission table into missions, and answers whether a cell lies in the arrival
 * area and whether the objectives are done. Mission::fromJson leads: it fills the Reward base,
 * then the plain fields, the objectives and the area. The flags for done and finished and the
 * counted progress are not read, so a fresh mission starts with all its objectives open.
 */
#include "systems/missions/Mission.h"

#include <algorithm>

#include "engine/io/Json.h"

namespace kyv {

MissionObjective MissionObjective::fromJson(const Json& row) {
    return {.completeType = static_cast<CompleteType>(row["completeType"].asInt()),
            .text = row["text"].asString(),
            .data = row["data"].asInt(),
            .amount = row["amount"].asInt64()};
}

// Decides whether shownAmount unpacks the amount. Item 7 with count 3 is stored as 7 * 2^32 + 3 =
// 30064771075, and a gift type left out here would show that whole number to the player.
bool MissionObjective::isGift() const {
    return completeType == CompleteType::Present || completeType == CompleteType::PresentCard ||
           completeType == CompleteType::EquipCard;
}

Reward Reward::fromJson(const Json& reward) {
    Reward result{reward["rewardExp"].asInt(), reward["rewardMoney"].asInt(), reward["rewardDiamond"].asInt(), {}};
    for (const Json& item : reward["rewardItems"].items()) {
        result.rewardItems.push_back({item["itemId"].asInt(), item["amount"].asInt()});
    }
    return result;
}

Mission Mission::fromJson(const Json& row) {
    Mission mission;
    // Assigning through the base reference fills just the reward fields and leaves the rest of the
    // mission as it is.
    static_cast<Reward&>(mission) = Reward::fromJson(row["reward"]);
    mission.missionId = row["missionId"].asInt();
    mission.order = row["order"].asInt();
    mission.groupId = row["groupId"].asInt();
    mission.groupOrder = row["groupOrder"].asInt();
    mission.groupName = row["groupName"].asString();
    mission.level = row["level"].asInt();
    mission.title = row["title"].asString();
    mission.description = row["description"].asString();
    mission.category = row["category"].asInt();
    mission.autoStart = row["autoStart"].asBool();
    mission.autoFinish = row["autoFinish"].asBool();
    mission.npcId = row["npcId"].asInt();
    mission.triggerScript = row["triggerScript"].asInt();
    mission.finishScript = row["finishScript"].asInt();
    mission.finishTarget = row["finishTarget"].asInt();
    mission.startScript = row["startScript"].asInt();
    mission.endScript = row["endScript"].asInt();
    mission.prerequisite = row["prerequisite"].asInts();
    for (const Json& objective : row["objectives"].items()) {
        mission.objectives.push_back(MissionObjective::fromJson(objective));
    }

    const Json& target = row["target"];
    mission.mapIndex = target["mapIndex"].asInt(kNoArea);
    mission.startX = target["startX"].asInt(-1);
    mission.startY = target["startY"].asInt(-1);
    mission.endX = target["endX"].asInt(-1);
    mission.endY = target["endY"].asInt(-1);

    mission.targetNPCId = row["targetNPCId"].asInt();
    mission.hide = row["hide"].asBool();
    mission.talkApproveJson = row["talkApproveJson"].asString();
    return mission;
}

// With startX 3 and endX 5, columns 3, 4 and 5 match; a start beyond its end matches nothing.
bool Mission::areaContains(int mapId, int column, int row) const {
    return mapIndex == mapId && startX <= column && column <= endX && startY <= row && row <= endY;
}

// True for an empty list too, so a mission without objectives counts as done.
bool Mission::allObjectivesDone() const {
    return std::all_of(objectives.begin(), objectives.end(), [](const MissionObjective& each) { return each.done; });
}

void Mission::markAllObjectivesDone() {
    for (MissionObjective& objective : objectives) {
        objective.done = true;
    }
}

}  // namespace kyv
