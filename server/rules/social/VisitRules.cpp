// The pier: a card sails to another player's town, and once it is there the player may walk that town as a guest.
// Each dock sends a boat a day for every step of its item's third value, and two cards travel at most.

#include <algorithm>

#include "server/core/Rules.h"
#include "server/rules/belongings/Belongings.h"
#include "server/rules/belongings/Roster.h"
#include "server/rules/belongings/Workshop.h"
#include "server/rules/progress/Townsfolk.h"
#include "server/rules/social/Visits.h"
#include "server/rules/world/Buildings.h"
#include "server/rules/world/Guests.h"

namespace server {
namespace {

constexpr int kDockTag = 22;
constexpr int kMostTasks = 2;
constexpr int kLowestTownLevel = 15;
constexpr std::size_t kMostHistory = 20;
/// How long a boat takes to any town.
constexpr int kTravelSeconds = 600;
/// The pier's screens count a journey as half an hour at least, and let the player into the town only then.
constexpr int kLeastJourneySeconds = 1800;

/// How long after setting out the card stands in the town.
std::int64_t journeyMillis(const Visits::Task& task) {
    // A boat's 600 seconds count as 1800, so the card arrives 1,800,000 milliseconds after its
    // start time; a distance of 2400 would count in full.
    return std::int64_t{std::max(task.distance, kLeastJourneySeconds)} * 1000;
}

Json describe(const Visits::Task& task) {
    return Json::object({{"id", task.id},
                         {"startTime", task.startTime},
                         {"distance", task.distance},
                         {"cardId", task.cardId},
                         {"targetUid", task.targetUid},
                         {"username", task.username}});
}

// New tasks go to the end and finished ones are erased in place, so the list runs from the oldest
// to the newest. The task list and the developer command both send it in this form.
Json describeTasks(const Visits& visits) {
    Json tasks = Json::array();
    for (const Visits::Task& task : visits.tasks) {
        tasks.push(describe(task));
    }
    return tasks;
}

/// The dock that the request names, which must be the account's.
const ItemInfo& readDock(Request& request) {
    const Site dock = readMapThenBuilding(request);
    // A site without a building is refused inside `findBuilding`, so the tag is tested only on a
    // building that exists on the account's own maps.
    const ItemInfo& item = catalogueOf(request).item(findBuilding(request, dock).itemId);
    require(item.hasTag(kDockTag), "that is no dock");
    return item;
}

/// The boats of the day, counted as the client counts them from `lastBoatTime`.
struct Boats {
    std::int64_t step = 0;
    int perDay = 0;
    int ready = 0;
};

// Works out the boats from the clock instead of storing a count. Without a dock, or with a step of
// 0 or less, all three numbers stay 0, and `spendBoat` then refuses before it divides by the step.
Boats boatsOf(Request& request) {
    Boats boats;
    for (const Site& site : buildingsTagged(request, kDockTag)) {
        boats.step = std::max<std::int64_t>(catalogueOf(request).item(findBuilding(request, site).itemId).value(2), 0);
        // The first dock found sets the step; further docks add no boats.
        break;
    }
    if (boats.step > 0) {
        boats.perDay = static_cast<int>(kDayMillis / boats.step);
        // A time in the future is taken as now, which gives no boat, and 0 gives so long a wait
        // that the dock is full. With a step of 6 hours a day holds 4 boats: 13 hours after the
        // last time 2 are ready, after 30 hours 4 and not 5.
        const std::int64_t last = std::clamp<std::int64_t>(request.read<Visits>().lastBoatTime, 0, request.now);
        boats.ready = static_cast<int>(std::min<std::int64_t>(boats.perDay, (request.now - last) / boats.step));
    }
    return boats;
}

/// One boat fewer, with the next one as far along as before.
void spendBoat(Request& request) {
    const Boats boats = boatsOf(request);
    require(boats.ready >= 1, "no boat is at the dock");
    Visits& visits = request.edit<Visits>();
    // Must clamp just as `boatsOf` does, or the remainder below would not belong to the count of
    // boats.
    const std::int64_t elapsed = request.now - std::clamp<std::int64_t>(visits.lastBoatTime, 0, request.now);
    // A full dock gathers nothing towards a further boat, so the wait for the next one starts at
    // this departure.
    const std::int64_t intoStep = boats.ready >= boats.perDay ? 0 : elapsed % boats.step;
    // Moves the time so that `boatsOf` finds one boat fewer. With a step of 100 and 250 elapsed, 2
    // boats are ready and 50 is left over; the time becomes now less 150, which gives 1 boat and
    // the same 50. A full dock of 4 gets now less 300, which gives 3.
    visits.lastBoatTime = request.now - (static_cast<std::int64_t>(boats.ready - 1) * boats.step + intoStep);
}

Json describe(const Visits::Target& target) {
    return Json::object({{"uid", target.uid},
                         {"username", target.username},
                         {"playerLevel", target.playerLevel},
                         {"distance", target.distance}});
}

/// Offers the town, or answers null when there is none.
void offer(Request& request, std::optional<Visits::Target> target) {
    // An empty result is stored too, so a search that finds nothing withdraws the earlier offer
    // and `startTask` refuses until another search succeeds.
    request.edit<Visits>().offered = target;
    request.reply(target ? describe(*target) : Json());
}

// Null for the player's own town, for an account that does not exist and for a town without a
// dock. The distance is the same for every town.
std::optional<Visits::Target> targetOf(Request& request, int userId) {
    const std::optional<Destination> town = destinationOf(request, userId);
    if (!town || !town->ownsDock || userId == request.userId()) {
        return std::nullopt;
    }
    return Visits::Target{
        .uid = userId, .username = town->name, .playerLevel = town->level, .distance = kTravelSeconds};
}

bool isTargeted(const Visits& visits, int userId) {
    return std::ranges::any_of(visits.tasks, [userId](const Visits::Task& task) { return task.targetUid == userId; });
}

// Draws one town at random from those that no card of the player is bound for. The whole list is
// built first, so each candidate has passed the dock check before the draw.
void findStranger(Request& request) {
    readDock(request);
    require(townLevel(request) >= kLowestTownLevel, "the town is below level 15");
    const Visits& visits = request.read<Visits>();
    std::vector<Visits::Target> candidates;
    for (const int userId : strangersOf(request)) {
        if (!isTargeted(visits, userId)) {
            if (std::optional<Visits::Target> target = targetOf(request, userId)) {
                candidates.push_back(std::move(*target));
            }
        }
    }
    // The draw below needs at least one candidate to pick from.
    if (candidates.empty()) {
        return offer(request, std::nullopt);
    }
    offer(request, candidates[request.random.below(static_cast<int>(candidates.size()))]);
}

// Unlike the search for strangers, this does not leave out a friend whom a card is already bound
// for; `startTask` refuses that offer later.
void findFriend(Request& request) {
    // The dock's map and building come before the friend's id in the request, so they have to be
    // read first.
    readDock(request);
    const int friendId = request.arguments.integer();
    require(townLevel(request) >= kLowestTownLevel, "the town is below level 15");
    if (!isFriendOf(request, friendId)) {
        return offer(request, std::nullopt);
    }
    offer(request, targetOf(request, friendId));
}

// Sends the card to the town offered last. Every check comes before `spendBoat`, so a refused
// request uses up no boat. The offer stays in place afterwards, but the check on its town keeps a
// second card from using it while the first task lasts.
void startTask(Request& request) {
    const int cardId = request.arguments.integer();
    Visits& visits = request.edit<Visits>();
    require(visits.offered.has_value(), "no town has been offered");
    require(request.read<Roster>().cards.contains(cardId), "no such card");
    // A card at work or asleep is busy, as the worker choice lists it.
    const Card& card = request.read<Roster>().cards.at(cardId);
    require(!card.sleep && request.read<Workshop>().taskOf(cardId) == 0, "the card is busy");
    require(std::ssize(visits.tasks) < kMostTasks, "two cards travel already");
    require(std::ranges::none_of(visits.tasks, [cardId](const Visits::Task& task) { return task.cardId == cardId; }),
            "the card travels already");
    // A copy, so that the target does not hang on the stored offer while the boat is spent and the
    // section is edited again.
    const Visits::Target target = *visits.offered;
    require(!isTargeted(visits, target.uid), "a card is on its way there already");
    spendBoat(request);
    Visits& now = request.edit<Visits>();
    // Ids count up from 1 and are not given out again when a task ends, so an old id cannot name a
    // newer task.
    const Visits::Task task{.id = ++now.lastTaskId,
                            .startTime = request.now,
                            .distance = target.distance,
                            .cardId = cardId,
                            .targetUid = target.uid,
                            .username = target.username};
    now.tasks.push_back(task);
    request.reply(describe(task));
}

void listTasks(Request& request) {
    // The dock is only checked; the list holds the tasks of the whole account.
    readDock(request);
    request.reply(describeTasks(request.read<Visits>()));
}

// The reference points into the vector and holds only until a task is added or erased.
Visits::Task& taskOf(Visits& visits, int taskId) {
    const auto found = std::ranges::find(visits.tasks, taskId, &Visits::Task::id);
    require(found != visits.tasks.end(), "no such visiting task");
    return *found;
}

// Makes the player a guest once the journey is over; a wait of exactly the journey's length is
// enough. The task stays in the list, so the town can be entered again until `finishTask` removes
// it.
void enterTown(Request& request) {
    const int taskId = request.arguments.integer();
    require(!isGuest(request), "the player is a guest already");
    Visits& visits = request.edit<Visits>();
    const Visits::Task task = taskOf(visits, taskId);
    require(request.now - task.startTime >= journeyMillis(task), "the card is on its way");
    // Looked up afresh, so the history shows the name, avatar and level of the moment of the
    // visit, and a town that has gone since the offer is refused.
    const std::optional<Destination> town = destinationOf(request, static_cast<int>(task.targetUid));
    require(town.has_value(), "the town is gone");
    visits.history.insert(visits.history.begin(), Visits::Visit{.targetUid = task.targetUid,
                                                                .startTime = request.now,
                                                                .username = town->name,
                                                                .avatar = town->avatar,
                                                                .playerLevel = town->level});
    // The new visit went in at the front, so what falls off the end is the oldest: the 21st entry.
    if (visits.history.size() > kMostHistory) {
        visits.history.resize(kMostHistory);
    }
    // After a visit the player has to search again before another card can set out.
    visits.offered.reset();
    becomeGuest(request, static_cast<int>(task.targetUid));
    request.reply("OK");
}

void leaveTown(Request& request) {
    require(isGuest(request), "the player is no guest");
    leaveAsGuest(request);
    request.reply("OK");
}

// Ends the task, which frees the card and lets its town be offered again. There is no check on the
// journey, so a card may also be called back on its way; the boat stays spent.
void finishTask(Request& request) {
    const int taskId = request.arguments.integer();
    Visits& visits = request.edit<Visits>();
    const Visits::Task& task = taskOf(visits, taskId);
    // Must come before the erasure, since `task` refers to an element of the vector. A guest has
    // to leave the town before its task can end.
    require(request.read<Guest>().host != task.targetUid, "the player is still in that town");
    std::erase_if(visits.tasks, [taskId](const Visits::Task& entry) { return entry.id == taskId; });
}

void listHistory(Request& request) {
    Json history = Json::array();
    for (const Visits::Visit& visit : request.read<Visits>().history) {
        history.push(Json::object({{"targetUid", visit.targetUid},
                                   {"startTime", visit.startTime},
                                   {"username", visit.username},
                                   {"avatar", visit.avatar},
                                   {"playerLevel", visit.playerLevel}}));
    }
    request.reply(history);
}

// Sends the stored value without the clamping that `boatsOf` applies, so a dock that has sent no
// boat yet answers 0.
void lastBoatTime(Request& request) { request.reply(std::to_string(request.read<Visits>().lastBoatTime)); }

void accelerate(Request& request) {
    Visits& visits = request.edit<Visits>();
    for (Visits::Task& task : visits.tasks) {
        // Moves the start back just far enough for `enterTown` to accept the task now. One begun
        // 10 minutes ago is set to 30 minutes ago; one that has already arrived keeps its earlier
        // start.
        task.startTime = std::min(task.startTime, request.now - journeyMillis(task));
    }
    request.push(Command::GetVisitingTaskList, describeTasks(visits));
}

}  // namespace

// A visit runs through a search, which stores the offer, then the start of the task, the entry,
// the leaving and the finish. Each handler checks the stored state itself, so a request out of
// turn is refused.
void addVisitRules(Rules& rules) {
    rules.on(Command::GetVisitingUserInformation, findStranger);
    rules.on(Command::GetVisitingFriendInformation, findFriend);
    rules.answered(Command::StartVisitingTask, startTask);
    rules.on(Command::GetVisitingTaskList, listTasks);
    rules.answered(Command::StartVisiting, enterTown);
    rules.answered(Command::StopVisiting, leaveTown);
    rules.on(Command::FinishVisitingTask, finishTask);
    rules.on(Command::GetVisitingHistoryList, listHistory);
    rules.on(Command::GetLastVisitingTime, lastBoatTime);
    rules.developer(Command::DevAccelerateVisitingTask, accelerate);
}

}  // namespace server
