/*
 * Counts the boats of the current dock from the clock, keeps the running visiting tasks, and
 * switches the player between home and guest. `setCurrentBuilding` has to come before
 * `setServerData`, because it sets the step length that the boat count is worked out from and
 * fills the boats to the day's limit. After that `update` moves the count on. A task enters
 * through `addTask`, can be entered once its travel time is over, and leaves through `endVisit`;
 * the dock stays occupied as long as tasks remain after that.
 */
#include "systems/visits/VisitSystem.h"

#include <optional>

#include "foundation/Tables.h"
#include "foundation/Utilities.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/game/GameHooks.h"
#include "systems/game/RequestHooks.h"
#include "systems/items/ItemProvider.h"
#include "systems/team/SocializeSystem.h"
#include "world/GameMap.h"
#include "world/objects/buildings/Building.h"

namespace kyv {
namespace {

// The 64-bit type carries through the products: an hour is 3,600,000 ms and a day 86,400,000 ms.
constexpr std::int64_t kMinuteMs = 60'000;
constexpr std::int64_t kHourMs = 60 * kMinuteMs;
constexpr std::int64_t kDayMs = 24 * kHourMs;

/// An occupied dock cannot be dug up.
void markDockOccupied(bool occupied) {
    // Stops at the first building that is listed as a dock, on whichever map it stands; without
    // one nothing changes.
    for (const auto& [mapId, map] : GameHooks::instance->mapTable) {
        for (Building* building : map->getBuildingList()) {
            if (contains(dockList, building->buildingId)) {
                building->occupied = occupied;
                return;
            }
        }
    }
}

}  // namespace

// Each game's start makes it afresh: a game started after another in the same process finds nothing of the last.
void VisitSystem::init() {
    static std::optional<VisitSystem> system;
    // `emplace` destroys the last system and builds the new one in the same storage, so tasks,
    // dock and guest state return to their defaults. `noTargetHook` is static and survives.
    instance = &system.emplace();
}

void VisitSystem::setCurrentBuilding(Building* dock) {
    dock_ = dock;
    const Item* item = dock ? ItemProvider::instance->getTemplate(dock->buildingId) : nullptr;
    // A missing item or a negative value gives 0, which stands for a dock without boats and keeps
    // the division below from running.
    stepLength = item ? std::max(item->value(2), 0) : 0;
    dockExtraValue = item ? item->value(3) : 0;
    // A step of 14,400,000 ms, four hours, gives 6 boats a day.
    boatsPerDay = stepLength > 0 ? static_cast<int>(kDayMs / stepLength) : 0;
    boats = boatsPerDay;
}

Building* VisitSystem::getDock() const { return dock_.get(); }

void VisitSystem::setServerData(std::int64_t lastTime) {
    const std::int64_t now = currentTimeMillis();
    // A server time ahead of the local clock counts as now, so the elapsed time is never negative.
    const std::int64_t elapsed = now - std::clamp<std::int64_t>(lastTime, 0, now);
    // With four-hour steps and a last boat nine hours ago, two steps have passed: 2 boats, one
    // hour into the next step, and `lastStepTime` one hour back.
    const std::int64_t steps = stepLength > 0 ? elapsed / stepLength : 0;
    boats = static_cast<int>(std::min<std::int64_t>(boatsPerDay, steps));
    // A step length of 0 also takes the first branch, as 0 steps reach a limit of 0; the remainder
    // is never taken by zero.
    timeIntoStep = steps >= boatsPerDay ? 0 : elapsed % stepLength;
    lastStepTime = now - timeIntoStep;
}

void VisitSystem::update() {
    // At the day's limit the clock rests, so `boats` does not grow past `boatsPerDay` here.
    if (!getDock() || boats >= boatsPerDay) {
        return;
    }
    const std::int64_t now = currentTimeMillis();
    timeIntoStep = now - lastStepTime;
    if (timeIntoStep > stepLength) {
        lastStepTime = now;
        ++boats;
        timeIntoStep = boats == boatsPerDay ? 0 : timeIntoStep - stepLength;
    }
}

void VisitSystem::getHourMinutes(int& hours, int& minutes) const {
    // 5,400,000 ms gives 1 hour and 30 minutes; seconds left over are dropped.
    hours = static_cast<int>(timeIntoStep / kHourMs);
    minutes = static_cast<int>(timeIntoStep % kHourMs / kMinuteMs);
}

void VisitSystem::getVisitingUserInformation() const {
    if (const Building* dock = getDock(); dock && dock->parentMap) {
        // The map goes first here, unlike in the market requests. `getId()` is sent, not
        // `buildingId`, which is the key to the item template.
        RequestHooks::instance->getVisitingUserInformation(dock->parentMap->mapId, dock->getId());
    }
}

void VisitSystem::getVisitingFriendInformation(std::int64_t userId) const {
    if (const Building* dock = getDock(); dock && dock->parentMap) {
        RequestHooks::instance->getVisitingFriendInformation(dock->parentMap->mapId, dock->getId(), userId);
    }
}

void VisitSystem::sendGetHistory() const { RequestHooks::instance->getVisitingHistoryList(); }

void VisitSystem::startVisit(const CharacterCard* card) const {
    if (currentTarget && card) {
        RequestHooks::instance->StartVisitingTask(card->id);
    }
}

void VisitSystem::addTask(VisitingTask task) {
    // A task whose id is already there replaces the old one.
    tasks_[task.id] = std::move(task);
    markDockOccupied(true);
}

// Copies in ascending order of id, which stay usable after `endVisit` has erased a task.
std::vector<VisitingTask> VisitSystem::getTaskList() const {
    std::vector<VisitingTask> tasks;
    tasks.reserve(tasks_.size());
    for (const auto& [id, task] : tasks_) {
        tasks.push_back(task);
    }
    return tasks;
}

// The pointer leads into the map, so it must not be kept past `endVisit` or `clearTasks`. Test it
// for null.
const VisitingTask* VisitSystem::getTaskById(int taskId) const { return findValue(tasks_, taskId); }

bool VisitSystem::isVisitTaskSameTarget(std::int64_t userId) const {
    return std::ranges::any_of(tasks_, [userId](const auto& entry) { return entry.second.targetUid == userId; });
}

void VisitSystem::endVisit(int taskId) {
    RequestHooks::instance->finishVisitingTask(taskId);
    if (const VisitingTask* task = getTaskById(taskId)) {
        // The card is freed before the erase, since `task` points into the entry that is about to
        // go.
        if (CharacterCard* card = CharacterSystem::instance->getById(task->cardId)) {
            card->clearTask();
        }
        tasks_.erase(taskId);
    }
    // Other cards may still be travelling, so the dock is released only with the last task.
    if (tasks_.empty()) {
        markDockOccupied(false);
    }
}

void VisitSystem::enterVisit(int taskId) {
    const VisitingTask* task = getTaskById(taskId);
    // Whole seconds are compared: with a distance of 90, 89,999 ms count as 89 and are refused,
    // while 90,000 ms pass. Someone who is already a guest cannot enter a second town.
    if (guest_ || !task || (currentTimeMillis() - task->startTime) / 1000 < task->distance) {
        return;
    }
    zovIrUveToGuest(task->targetUid);
    CharacterSystem::instance->startVisit(task->cardId);
    RequestHooks::instance->startVisiting(taskId);
}

void VisitSystem::leaveVisit() {
    // The local state is undone first through the path that a refusal takes too; only a real
    // departure also tells the server and clears the flag in `SocializeSystem`.
    cancelVisit();
    RequestHooks::instance->stopVisiting();
    SocializeSystem::instance->guest = false;
}

void VisitSystem::cancelVisit() {
    CharacterSystem::instance->stopVisit();
    zovIruveLeaveGuest();
}

void VisitSystem::zovIrUveToGuest(std::int64_t userId) {
    // Atomic because `isGuest` may be read off the main thread. The user id is a plain field set
    // after it, so another thread must not read the id on the strength of this flag.
    guest_ = true;
    visitedUserId_ = userId;
    GameHooks::instance->atHome = false;
}

void VisitSystem::zovIruveLeaveGuest() {
    guest_ = false;
    visitedUserId_ = 0;
}

}  // namespace kyv
