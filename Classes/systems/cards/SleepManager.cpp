/*
 * Keeps the sleep records by task id and ends each sleep at its bed. The server's reply fills the
 * map; update() then ends sleeps whose time has passed, one per call, and wakeUpCard() ends one
 * early. Both drop the record before they call the bed. The time queries read the same records and
 * change nothing.
 */
#include "systems/cards/SleepManager.h"

#include <optional>

#include "engine/io/Json.h"
#include "foundation/Utilities.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/game/GameHooks.h"
#include "world/GameMap.h"
#include "world/objects/buildings/Bed.h"

namespace kyv {
namespace {

// Null when the map or the building is not found, or when the building is no Bed. Callers then
// leave the task in place.
Bed* bedOf(const SleepTask& task) {
    const GameMap* map = GameHooks::instance->getMapById(task.mapId);
    return map ? dynamic_cast<Bed*>(map->getBuildingById(task.buildingId)) : nullptr;
}

}  // namespace

// Each game's start makes it afresh: a game started after another in the same process finds nothing of the last.
void SleepManager::init() {
    static std::optional<SleepManager> manager;
    instance = &manager.emplace();
}

void SleepManager::processGetSleepData(const std::string& reply) {
    tasks_.clear();
    const Json list = Json::parse(reply);
    for (const Json& record : list.items()) {
        const SleepTask task{.id = record["id"].asInt(),
                             .cardId = record["cardId"].asInt(),
                             .mapId = record["mapIndex"].asInt(),
                             .buildingId = record["buildingId"].asInt(),
                             .duration = record["endTime"].asInt64(),  // A length, whatever its name.
                             .startTime = record["startTime"].asInt64()};
        tasks_[task.id] = task;
    }
}

void SleepManager::update() {
    const std::int64_t now = currentTimeMillis();
    for (const auto& [id, entry] : tasks_) {
        // A sleep that began at 1000 with a duration of 500 is due from 1500 on. A due task
        // without a bed stays in the map and is tried again at the next call.
        if (Bed* bed = now - entry.startTime >= entry.duration ? bedOf(entry) : nullptr) {
            // The copy is needed because erase() destroys the entry. It also invalidates the
            // loop's iterator, so the method has to return here.
            const SleepTask task = entry;
            tasks_.erase(task.id);
            return bed->wakeUp(task.cardId);
        }
    }
}

void SleepManager::wakeUpCard(int cardId) {
    const SleepTask* found = taskOf(cardId);
    if (Bed* bed = found ? bedOf(*found) : nullptr) {
        const SleepTask task = *found;
        tasks_.erase(task.id);
        bed->wakeUpInProgress(cardId, currentTimeMillis() - task.startTime);
        UIViewMgr::getInstance()->hideView(UINAME::BedWakeUp, true);
    }
}

// Falls below 0 when the time is up but the card is not yet woken: a duration of 500 with 600
// slept gives -100.
std::int64_t SleepManager::getLeftWakeUp(int cardId) const {
    const std::optional<TimeData> time = getTimeData(cardId);
    return time ? time->duration - time->slept : 0;
}

std::optional<SleepManager::TimeData> SleepManager::getTimeData(int cardId) const {
    const SleepTask* task = taskOf(cardId);
    return task ? std::optional(TimeData{currentTimeMillis() - task->startTime, task->duration}) : std::nullopt;
}

const SleepTask* SleepManager::taskOf(int cardId) const {
    const auto found =
        std::ranges::find_if(tasks_, [cardId](const auto& entry) { return entry.second.cardId == cardId; });
    return found == tasks_.end() ? nullptr : &found->second;
}

}  // namespace kyv
