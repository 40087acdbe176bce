/*
 * Counts each reported deed twice over: in the tally of everything done, and in every ongoing
 * mission with an objective that accepts it. Both public functions end in countDeed, and gifts
 * alone pass an item along.
 */
#include "server/rules/progress/Progress.h"

#include "server/core/Request.h"
#include "server/rules/progress/Records.h"

namespace server {

std::int64_t Tally::count(Deed deed, int id) const {
    std::int64_t sum = 0;
    if (const auto ofDeed = counts.find(deed); ofDeed != counts.end()) {
        for (const auto& [countedId, amount] : ofDeed->second) {
            sum += id == 0 || id == countedId ? amount : 0;
        }
    }
    return sum;
}

void MissionLog::Ongoing::advance(const Goal& mission, Deed deed, int id, std::int64_t amount, int itemId) {
    for (int index = 0; index < std::ssize(mission.objectives); ++index) {
        const Objective& objective = mission.objectives[index];
        // A reached objective is frozen, so a total that falls later cannot reopen it. An added
        // amount may overshoot: 8 and 5 towards 10 are kept as 13.
        if (objective.accepts(deed, id, itemId) && progressOf(index) < objective.target()) {
            progress[index] = isTotal(deed) ? amount : progressOf(index) + amount;
        }
    }
}

namespace {

void countDeed(Request& request, Deed deed, int id, std::int64_t amount, int itemId) {
    // The index operators create a missing entry at zero, so a first deed needs no special case.
    std::int64_t& tally = request.edit<Tally>().counts[deed][id];
    tally = isTotal(deed) ? amount : tally + amount;

    const auto& missions = request.tables.get<Goals>().missions;
    for (auto& [missionId, state] : request.edit<MissionLog>().ongoing) {
        if (const auto mission = missions.find(missionId); mission != missions.end()) {
            state.advance(mission->second, deed, id, amount, itemId);
        }
    }
}

}  // namespace

void report(Request& request, Deed deed, int id, std::int64_t amount) {
    // A felled tree is counted as Chop first and then as itself. The inner call passes Chop, so it
    // goes no deeper.
    if (deed == Deed::FellTree) {
        report(request, Deed::Chop, id, amount);
    }
    countDeed(request, deed, id, amount, 0);
}

void reportGift(Request& request, Deed deed, int receiverId, int itemId) {
    countDeed(request, deed, receiverId, 1, itemId);
}

}  // namespace server
