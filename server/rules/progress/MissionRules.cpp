/*
 * Takes missions from acceptance through progress to reward, and renews the daily commissions. A
 * mission moves from the log's ongoing map to its finished set, which in turn opens the missions
 * that name it as a prerequisite. Progress comes mostly from deeds reported elsewhere; talking and
 * arriving advance one named mission directly. The turn of the day takes commissions out of the
 * finished set so that they can start again, and it runs both at login and before commissions are
 * listed.
 */
#include <algorithm>

#include <fmt/format.h>

#include "server/core/Rules.h"
#include "server/rules/belongings/Belongings.h"
#include "server/rules/progress/Payout.h"
#include "server/rules/progress/Records.h"
#include "server/rules/progress/Townsfolk.h"

namespace server {
namespace {

// Must equal the length of the log's initial tracked list.
constexpr std::size_t kTrackedPlaces = 5;

/// The day of the commissions that the account was last offered.
struct CommissionDay {
    static constexpr std::string_view kSection = "commissionDay";
    /// Days since 1970; -1 before the first offer.
    std::int64_t day = -1;

    void fields(auto& field) { field("day", day); }
};

const std::map<int, Goal>& missionsOf(const Request& request) { return request.tables.get<Goals>().missions; }

const Goal& missionRow(const Request& request, int id) {
    require(missionsOf(request).contains(id), "no such mission");
    return missionsOf(request).at(id);
}

// Hands out the stored state for editing. Unlike the map's index operator it never creates an
// entry, so a request cannot start a mission by naming it.
MissionLog::Ongoing& ongoing(Request& request, int id) {
    auto& all = request.edit<MissionLog>().ongoing;
    require(all.contains(id), "the mission is not under way");
    return all.at(id);
}

// A finished mission cannot start again, so a commission is open once more only after turnTheDay
// has removed it from the finished set. A mission without prerequisites passes the last test.
bool mayStart(Request& request, int id, const Goal& mission) {
    const MissionLog& log = request.read<MissionLog>();
    return !log.ongoing.contains(id) && !log.finished.contains(id) && mission.level <= townLevel(request) &&
           std::ranges::all_of(mission.prerequisites, [&](int before) { return log.finished.contains(before); });
}

void start(Request& request, int id, const Goal& mission) {
    MissionLog::Ongoing& state = request.edit<MissionLog>().ongoing[id];
    for (const Objective& objective : mission.objectives) {
        // Totals are seeded from the tally, since what was reached earlier may not be reported
        // again: with 6 areas bought, a goal of 10 starts at 6. Other deeds count from zero.
        if (isTotal(objective.deed)) {
            state.advance(mission, objective.deed, objective.id,
                          request.read<Tally>().count(objective.deed, objective.id));
        }
    }
}

void accept(Request& request) {
    const int id = request.arguments.integer();
    const Goal& mission = missionRow(request, id);
    // Accepting a mission that is already under way does nothing, because finish may have started
    // it before the client's acceptance arrives.
    if (!request.read<MissionLog>().ongoing.contains(id)) {
        require(mayStart(request, id, mission), "the mission cannot start");
        start(request, id, mission);
    }
}

void finish(Request& request) {
    const int id = request.arguments.integer();
    const Goal& mission = missionRow(request, id);
    for (int index = 0; index < std::ssize(mission.objectives); ++index) {
        require(ongoing(request, id).progressOf(index) >= mission.objectives[index].target(), "an objective is open");
    }
    MissionLog& log = request.edit<MissionLog>();
    // Also catches a mission without objectives, for which the loop above checks nothing.
    require(log.ongoing.erase(id) == 1, "the mission is not under way");
    log.finished.insert(id);
    // The place is emptied rather than removed, so the list keeps its five entries.
    std::ranges::replace(log.tracked, id, -1);

    // The reward goes first, so that the client does not count it towards the missions that follow.
    payOut(request, mission.reward);
    request.reply(id);
    // Reported before the next missions start, so it counts for those already under way but not
    // for the ones started below.
    report(request, Deed::FinishMission, id);

    // The client counts for what follows from this reply on, and so also the answers to requests that it sent
    // before it could accept anything. Waiting for its acceptance would leave us short by those.
    for (const auto& [nextId, next] : missionsOf(request)) {
        if (next.autoStart && !next.daily && mayStart(request, nextId, next)) {
            start(request, nextId, next);
        }
    }
}

void listFinished(Request& request) { request.reply(Json::arrayOf(request.read<MissionLog>().finished)); }

void listOngoing(Request& request) {
    Json list = Json::array();
    for (const auto& [id, state] : request.read<MissionLog>().ongoing) {
        const auto mission = missionsOf(request).find(id);
        // Progress on a mission that the table no longer has stays in the log, but is not sent.
        if (mission == missionsOf(request).end()) {
            continue;
        }
        Json required = Json::array();
        Json complete = Json::array();
        // Both arrays follow the order of the objectives. For a gift, the target is the count
        // alone, without the item packed above it.
        for (int index = 0; const Objective& objective : mission->second.objectives) {
            required.push(objective.target());
            complete.push(state.progressOf(index++));
        }
        list.push(Json::object({{"id", id},
                                {"require", required},
                                {"complete", complete},
                                {"talkTargetId", state.talkTarget},
                                {"talkProgress", state.talkStep}}));
    }
    request.reply(list);
}

/// At the day's turn the finished commissions are offered again, and the client is told.
void turnTheDay(Request& request) {
    const std::int64_t today = request.now / kDayMillis;
    if (request.read<CommissionDay>().day == today) {
        return;
    }
    // Read before the day is overwritten: -1 means a first offer, which only stores the day and
    // has nothing to renew.
    const bool renewed = request.edit<CommissionDay>().day >= 0;
    request.edit<CommissionDay>().day = today;
    if (!renewed) {
        return;
    }
    // Only finished commissions are reopened; one still under way keeps its progress.
    std::erase_if(request.edit<MissionLog>().finished, [&](int id) {
        const auto mission = missionsOf(request).find(id);
        return mission != missionsOf(request).end() && mission->second.daily;
    });
    request.push(Command::RefreshDailyMissionsCallback, "");
}

void listCommissions(Request& request) {
    // An account that stays logged in past midnight gets its renewal here.
    turnTheDay(request);
    Json list = Json::array();
    for (const auto& [id, mission] : missionsOf(request)) {
        if (mission.daily && mission.level <= townLevel(request)) {
            list.push(Json::object({{"id", id}}));
        }
    }
    request.reply(list);
}

void setTracked(Request& request) {
    std::vector<int> ids = request.arguments.integers();
    if (ids.size() != kTrackedPlaces) {
        throw Malformed("five places are tracked");
    }
    request.edit<MissionLog>().tracked = std::move(ids);
}

void listTracked(Request& request) {
    // With one mission tracked, the reply looks like "12,-1,-1,-1,-1".
    request.reply(fmt::to_string(fmt::join(request.read<MissionLog>().tracked, ",")));
}

void talk(Request& request) {
    const Deed deed = request.arguments.flag() ? Deed::TalkToNpc : Deed::TalkToCard;
    const int partner = request.arguments.integer();
    const int id = request.arguments.integer();
    // Advances the named mission alone. Going through report would also add to the tally and to
    // other missions.
    ongoing(request, id).advance(missionRow(request, id), deed, partner, 1);
}

// Stores where the dialogue stands, for listOngoing to send back; no objective moves.
void setTalkProgress(Request& request) {
    const int id = request.arguments.integer();
    const int target = request.arguments.integer();
    const int step = request.arguments.integer();
    ongoing(request, id).talkTarget = target;
    ongoing(request, id).talkStep = step;
}

void arrive(Request& request) {
    const int id = request.arguments.integer();
    ongoing(request, id).advance(missionRow(request, id), Deed::Arrive, 0, 1);
}

/// The client pays itself the same from its own copy of the file: the first row of the mission, the jade and then the
/// copper, which the purse's cap may refuse while the jade is paid all the same.
void payMilestone(Request& request) {
    const int id = request.arguments.integer();
    const auto rows = request.tables.file("package/lichengReward.json").items();
    const auto row = std::ranges::find(rows, id, [](const Json& each) { return each["taskId"].asInt(); });
    require(row != rows.end(), "the mission is no milestone");
    MissionLog& log = request.edit<MissionLog>();
    // The order matters: the id is marked as paid only if the mission is finished, and a second
    // insert fails, so each milestone pays once.
    require(log.finished.contains(id) && log.milestonesPaid.insert(id).second, "the milestone is not due");
    addJade(request, (*row)["rechargeableCoin"].asInt());
    addCopper(request, (*row)["money"].asInt());
}

void reachEveryObjective(Request& request) {
    const int id = request.arguments.integer();
    for (int index = 0; const Objective& objective : missionRow(request, id).objectives) {
        // Writes the targets straight into the progress. The mission stays under way and still has
        // to be finished to pay.
        ongoing(request, id).progress[index++] = objective.target();
    }
}

}  // namespace

void addMissionRules(Rules& rules) {
    rules.on(Command::AcceptMission, accept);
    rules.answered(Command::FinishMission, finish);
    rules.on(Command::GetFinishMissionList, listFinished);
    rules.on(Command::GetMissionList, listOngoing);
    rules.on(Command::GetDailyMission, listCommissions);
    rules.onLogin(turnTheDay);
    rules.on(Command::SetMissionTrackingList, setTracked);
    rules.on(Command::GetMissionTrackingList, listTracked);
    rules.on(Command::TaskDialogue, talk);
    rules.on(Command::TaskDialogueProgress, setTalkProgress);
    rules.on(Command::ArriveMissionPlace, arrive);
    rules.on(Command::ReceiveProcessAward, payMilestone);
    rules.developer(Command::DevMission, reachEveryObjective);
}

}  // namespace server
