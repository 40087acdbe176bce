// Replies about craft jobs and recipes.

#include <climits>

#include "engine/io/Json.h"
#include "foundation/Fields.h"
#include "foundation/events/EventMgr.h"
#include "foundation/ui/MsgMgr.h"
#include "net/WSManager.h"
#include "systems/crafting/CraftManager.h"
#include "systems/items/ItemProvider.h"
#include "views/crafting/GetBuildControll.h"
#include "views/guides/NoviceGuideMgr.h"

namespace kyv {
namespace {

constexpr int kWorkbenchTutorialRecipe = 40;

/// Gives a waiting job the task id in `payload`, or undoes it when there is none.
bool settle(CraftQueue& job, WSCommand command, const std::string& payload) {
    // An id below 1 counts as a refusal: "0" ends in refuseQueue and a false result, while "17"
    // goes to confirmQueue with 17.
    const int taskId = leadingInt(payload);
    if (taskId < 1) {
        logRejected(command, payload);
        CraftManager::instance->refuseQueue(job);
        return false;
    }
    CraftManager::instance->confirmQueue(job, taskId);
    return true;
}

}  // namespace

void WSManager::processMake(const std::string& payload) {
    // MAKE and UPGRADE_BUILDING replies draw on this one queue, so an entry is taken even when its
    // job is gone; otherwise the next reply would settle the wrong job. The lock keeps the job
    // alive until the handler ends, as recipeId is read after settle.
    const std::shared_ptr<CraftQueue> job = craftReplyQueue.take().lock();
    if (!job) {
        return;
    }
    if (settle(*job, WSCommand::MAKE, payload) && job->recipeId == kWorkbenchTutorialRecipe) {
        NoviceGuideMgr::getInstance()->dealWithUseWrokTable();
    }
    // Posted after a refusal as well as an acceptance, since both change what the view shows.
    postEvent(GameCustomEvent::UPDATE_NPC_CRAFT_VIEW);
}

void WSManager::processUpgradeBuilding(const std::string& payload) {
    if (const std::shared_ptr<CraftQueue> job = craftReplyQueue.take().lock()) {
        settle(*job, WSCommand::UPGRADE_BUILDING, payload);
    }
}

void WSManager::processMakeFinish(const std::string& payload) {
    CraftManager::instance->finishQueueCallback(leadingInt(payload));
    GetBuildControll::getInstance()->updateRedPoint();
}

void WSManager::processGetMakeTaskList(const std::string& payload) {
    // The document needs a name of its own: a temporary inside the loop's range expression could
    // be destroyed before the first record is read.
    const Json list = Json::parse(payload);
    for (const Json& record : list.items()) {
        const CraftQueue* job = CraftManager::instance->addQueue(
            record["recipe"].asInt(), record["count"].asInt(), record["startTime"].asInt64(), record["id"].asInt(),
            record["mapIndex"].asInt(), record["buildingId"].asInt(), record["cardId"].asInt());
        if (job) {
            // endTime includes the margin, which comes off so that both sides measure bare
            // crafting time. With a start of 1000 and an end of 61000 plus kEndMarginMs, local is
            // 60000. A positive diff means the client's duration is the longer one.
            const std::int64_t local = job->endTime - job->startTime - CraftManager::kEndMarginMs;
            const std::int64_t remote = CraftManager::serverDuration(record);
            // The difference is told as a 32-bit number, however far apart the two are.
            log::info("TASKID {}: LOCALNEEDTIME {}, SERVERNEEDTIME: {}, diff {}", job->taskId, local, remote,
                      static_cast<std::int32_t>(static_cast<std::uint32_t>(local - remote)));
        }
    }
}

void WSManager::processMakeAcceleration(const std::string& payload) {
    if (payload == "OK") {  // The server's word for a request that it could not read.
        return showToast("参数错误");
    }
    if (payload == "ERROR") {
        return showToast("加速失败，宝玉不足？");
    }
    const Fields fields(payload);
    const std::optional<int> taskId = parseInt(fields[0]);
    // A price of 0 is accepted and a negative one is not. Nothing reaches CraftManager unless both
    // numbers could be read.
    const std::optional<int> price = fields.intInRange(1, 0, INT_MAX);
    if (!taskId || !price) {
        return logRejected(WSCommand::MAKE_ACCELERATION, payload);
    }
    CraftManager::instance->finishByRealMoneyCallback(*taskId, *price);
}

void WSManager::processGetMakeLimitList(const std::string& payload) {
    const Json list = Json::parse(payload);
    for (const Json& entry : list.items()) {
        if (CraftRecipe* recipe = CraftManager::instance->getRecipe(entry["recipeId"].asInt())) {
            // The server's count replaces the old one, so reading the same list twice changes
            // nothing.
            recipe->madeCount = entry["count"].asInt();
        } else {
            logRejected(WSCommand::GET_MAKE_LIMIT_LIST, entry.dump());
        }
    }
}

void WSManager::processGetRecipeIdList(const std::string& payload) {
    for (const int recipeId : Json::parse(payload).asInts()) {
        CraftManager::instance->unlockRecipe(recipeId);
    }
}

void WSManager::processGetMakeHistory(const std::string& payload) {
    const Json totals = Json::parse(payload);
    // JSON member names are strings, hence the conversion: {"205": 7} sets craftedTotal to 7 on
    // the template of item 205.
    for (const auto& [itemId, total] : totals.members()) {
        if (Item* item = ItemProvider::instance->getTemplate(leadingInt(itemId))) {
            item->craftedTotal = total.asInt();
        } else {
            logRejected(WSCommand::GET_MAKE_HISTORY, itemId);
        }
    }
}

}  // namespace kyv
