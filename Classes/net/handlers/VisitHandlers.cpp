// Replies about the pier's visits: the target, the cards on their way, entering and leaving a town, the history and
// the pier's counter.

#include <charconv>

#include "engine/io/Json.h"
#include "foundation/events/EventMgr.h"
#include "net/WSManager.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/game/GameHooks.h"
#include "systems/visits/VisitSystem.h"

namespace kyv {
namespace {

// Copies one server record into a task field by field, without judging it; storeTask checks the id
// and the card afterwards. The start time and the target's uid are read as 64-bit numbers, the
// other numbers as int.
VisitingTask taskOf(const Json& record) {
    return {.id = record["id"].asInt(),
            .startTime = record["startTime"].asInt64(),
            .distance = record["distance"].asInt(),
            .cardId = record["cardId"].asInt(),
            .targetUid = record["targetUid"].asInt64(),
            .username = record["username"].asString()};
}

/// Stores the task and marks its card as away on it. A task of a card that the player does not own is left out, or
/// its end could never free the card.
bool storeTask(const Json& record) {
    VisitingTask task = taskOf(record);
    CharacterCard* card = CharacterSystem::instance->getById(task.cardId);
    // Both tests come before any change, so a skipped record leaves the task list and the card
    // untouched. A record with id 0 is refused even when its card is owned, and the warning then
    // says "it has no id".
    if (!card || task.id == 0) {
        log::warning("visiting task {} of card {} is skipped: {}", task.id, task.cardId,
                     card ? "it has no id" : "no such card");
        return false;
    }
    // The id is copied out first because the task is moved into addTask on the next line and must
    // not be read after that.
    const int taskId = task.id;
    VisitSystem::instance->addTask(std::move(task));
    // Kind and id are set as a pair: the id is a visiting task's id only while the kind says
    // Visiting.
    card->taskKind = CardTaskKind::Visiting;
    card->taskId = taskId;
    return true;
}

}  // namespace

void WSManager::processGetVisitingUserInformation(const std::string& payload) {
    const Json target = Json::parse(payload);
    if (!target.isObject()) {
        // Nobody matched; anything but an object counts the same.
        return VisitSystem::notifyNoTarget();
    }
    VisitSystem::instance->setCurrentTarget(DistanceUserEntity{.uid = target["uid"].asInt64(),
                                                               .distance = target["distance"].asInt(),
                                                               .playerLevel = target["playerLevel"].asInt(),
                                                               .username = target["username"].asString()});
}

// Adds one task to those already held, unlike processGetVisitingTaskList, which replaces them all.
void WSManager::processStartVisitingTask(const std::string& payload) {
    const Json record = Json::parse(payload);
    if (!record.isObject()) {
        return logRejected(WSCommand::START_VISITING_TASK, payload);
    }
    // storeTask has already logged why it refused, and nothing changed, so the views are not told
    // to update.
    if (!storeTask(record)) {
        return;
    }
    postEvent(GameCustomEvent::UPDATE_DUIWU_LIST_VIEW);
    postEvent(GameCustomEvent::UPDATE_PIERVISIT_CALLBACK_VIEW);
}

void WSManager::processGetVisitingTaskList(const std::string& payload) {
    const Json list = Json::parse(payload);
    if (!list.isArray()) {
        return logRejected(WSCommand::GET_VISITING_TASK_LIST, payload);
    }
    // Clearing comes after the array check, so a malformed reply keeps the old tasks while an
    // empty array removes them all.
    VisitSystem::instance->clearTasks();
    // The result of storeTask is ignored on purpose of the loop: one refused record does not stop
    // the rest. Three records of which one names an unowned card add two tasks.
    for (const Json& record : list.items()) {
        storeTask(record);
    }
}

// Only the exact text "OK" lets the visit go ahead; any other payload, an empty one included, ends
// in cancelVisit.
void WSManager::processStartVisiting(const std::string& payload) {
    if (payload != "OK") {
        return VisitSystem::instance->cancelVisit();
    }
    // The target set by processGetVisitingUserInformation is used up once the visit starts. The
    // next line merely records that the map has to be reloaded; the reload does not happen here.
    VisitSystem::instance->setCurrentTarget(std::nullopt);
    GameHooks::instance->bootState = BootState::ReloadMap;
}

void WSManager::processStopVisiting(const std::string& payload) {
    if (payload == "OK") {
        GameHooks::instance->bootState = BootState::ReloadMap;
    }
}

void WSManager::processGetVisitingHistoryList(const std::string& payload) {
    const Json list = Json::parse(payload);
    if (!list.isArray()) {
        return logRejected(WSCommand::GET_VISITING_HISTORY_LIST, payload);
    }
    // This is a reference to the system's own vector, so clearing and filling it changes the
    // stored history directly. A reply that is no array has returned before this and leaves the
    // old entries.
    std::vector<VisitHistoryEntry>& history = VisitSystem::instance->history;
    history.clear();
    for (const Json& record : list.items()) {
        history.push_back({.startTime = record["startTime"].asInt64(),
                           .targetUid = record["targetUid"].asInt64(),
                           .username = record["username"].asString(),
                           .avatar = record["avatar"].asInt(),
                           .playerLevel = record["playerLevel"].asInt()});
    }
}

void WSManager::processGetLastVisitingTime(const std::string& payload) {
    std::uint64_t time = 0;
    // Parsing stops at the first character that is no digit, so "12x" leaves end short of the
    // payload's end and is rejected below. The unsigned type makes "-5" an error as well.
    const auto [end, error] = std::from_chars(payload.data(), payload.data() + payload.size(), time);
    // The last test guards the cast below: 9223372036854775808 fits the unsigned type but is one
    // above INT64_MAX and has no signed counterpart. "0" passes.
    if (payload.empty() || error != std::errc{} || end != payload.data() + payload.size() ||
        time > static_cast<std::uint64_t>(INT64_MAX)) {
        return logRejected(WSCommand::GET_LAST_VISITING_TIME, payload);
    }
    VisitSystem::instance->setServerData(static_cast<std::int64_t>(time));
}

}  // namespace kyv
