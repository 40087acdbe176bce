/*
 * Turns the rows of the mission and achievement tables into goals keyed by id, and tells which
 * deeds report a running total. The mission rules and the counting of deeds both look missions up
 * in the result.
 */
#include "server/rules/progress/Goals.h"

namespace server {
namespace {

constexpr int kWithdrawnCategory = -1;
constexpr int kDailyCategory = 2;

std::map<int, Goal> readGoals(const Json& table, std::string_view idKey) {
    std::map<int, Goal> goals;
    for (const Json& row : table.items()) {
        // A withdrawn row gets no goal, so a mission of that id can no longer be accepted or
        // finished, and is left out of the list of ongoing ones.
        if (row["category"].asInt() == kWithdrawnCategory) {
            continue;
        }
        Goal goal;
        goal.level = row["level"].asInt();
        goal.daily = row["category"].asInt() == kDailyCategory;
        goal.autoStart = row["autoStart"].asBool();
        goal.prerequisites = row["prerequisite"].asInts();
        goal.reward = row["reward"];
        for (const Json& each : row["objectives"].items()) {
            goal.objectives.push_back(
                {static_cast<Deed>(each["completeType"].asInt()), each["data"].asInt(), each["amount"].asInt64()});
        }
        // If an id occurs twice, the later row replaces the earlier.
        goals[row[idKey].asInt()] = std::move(goal);
    }
    return goals;
}

}  // namespace

bool isTotal(Deed deed) {
    return deed == Deed::SownInAll || deed == Deed::BeautyInAll || deed == Deed::CraftedInAll ||
           deed == Deed::AreasInAll || deed == Deed::PushBoxToPosition || deed == Deed::PushStoneOffTeleport ||
           deed == Deed::UnlockMineDoor;
}

Goals::Goals(const Tables& tables)
    : missions(readGoals(tables.table("missions"), "missionId")),
      achievements(readGoals(tables.table("achievements"), "achievementId")) {}

}  // namespace server
