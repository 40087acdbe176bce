/*
 * Carries craft, build and upgrade jobs from payment to collection. A job begun by craft waits in
 * awaitingTaskId_ until confirmQueue moves it to jobs_ or refuseQueue undoes it, while addQueue
 * puts a job restored from the server straight into jobs_. There update marks it done by the
 * clock, or finishByRealMoneyCallback does so sooner. finishQueue merely asks the server to
 * collect; finishQueueCallback then credits the product and experience. A running job is tied to
 * its card and building in both directions, so refusal and collection both end in releaseWorkers.
 */
#include "systems/crafting/CraftManager.h"

#include <optional>

#include "engine/io/Json.h"
#include "foundation/Tables.h"
#include "foundation/Utilities.h"
#include "foundation/events/EventMgr.h"
#include "foundation/ui/MsgMgr.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/cards/SkillSystem.h"
#include "systems/game/GameHooks.h"
#include "systems/game/GuideHooks.h"
#include "systems/game/RequestHooks.h"
#include "systems/items/Backpack.h"
#include "systems/items/ItemProvider.h"
#include "systems/missions/MissionSystem.h"
#include "views/crafting/GetBuildControll.h"
#include "world/GameMap.h"
#include "world/objects/buildings/Building.h"

namespace kyv {
namespace {

constexpr int kJobDoneGuide = 11;
constexpr std::int64_t kSpeedUpPeriodMs = 30 * 60 * 1000;
constexpr int kJadePerSpeedUpPeriod = 3;
/// Far more than a backpack has materials for; it keeps a job's totals inside an int.
constexpr int kMaxJobCount = Backpack::kMaxSlots * Item::kMaxStack;

/// The share of the time that `card` saves.
double workCoefficient(const CraftRecipe& recipe, const CharacterCard* card) {
    // Without a card nothing is saved and the job takes its full time.
    if (!card) {
        return 0;
    }
    double coefficient = 0;
    if (recipe.isBuilding()) {
        coefficient = card->getBuildCoefficient();
        SkillSystem::instance->checkBuild(recipe, coefficient, card);
    } else {
        coefficient = card->getCraftCoefficient();
        SkillSystem::instance->checkCraft(recipe, coefficient, card);
    }
    return coefficient;
}

// The seconds within the minute, for a minutes and seconds display: 125000 ms gives 5, next to the
// 2 minutes of showTimeLeft.
int secondsPart(std::int64_t milliseconds) { return static_cast<int>(milliseconds / 1000 % 60); }

void showTimeLeft(CraftQueue& job, std::int64_t left) {
    job.minutesLeft = static_cast<int>(left / 60'000);
    job.secondsLeft = secondsPart(left);
    job.changed = true;
}

/// A new job, with its card and its building put to work.
std::shared_ptr<CraftQueue> startJob(const CraftRecipe& recipe, int count, std::int64_t startTime, CharacterCard* card,
                                     Building* building) {
    auto job = std::make_shared<CraftQueue>();
    job->recipeId = recipe.id;
    job->type = recipe.type;
    job->subtype = recipe.subtype;
    job->count = count;
    job->product = recipe.product;
    // The recipe holds the yield of one unit: a yield of 2 and a count of 3 make a product of 6.
    // Cost and both kinds of experience scale the same way.
    job->product.amount *= count;
    job->cost = recipe.money * count;
    job->cardExp = recipe.expchr * count;
    job->townExp = recipe.exptown * count;
    job->startTime = startTime;
    // Times are in milliseconds. With a time of 60000, a count of 3 and a coefficient of 0.25, the
    // work is 0.75 × 180000 = 135000, and the job ends 136000 after its start, margin included.
    const double work = (1 - workCoefficient(recipe, card)) * (static_cast<double>(recipe.time) * count);
    job->endTime = startTime + static_cast<std::int64_t>(work) + CraftManager::kEndMarginMs;
    // A job restored from the server may have ended long ago. It then shows zero instead of a
    // negative time.
    showTimeLeft(*job, std::max<std::int64_t>(job->endTime - currentTimeMillis(), 0));

    if (card) {
        job->cardId = card->id;
        card->job = job;
        card->taskKind = CardTaskKind::Producing;
    }
    if (building) {
        job->building = building;
        building->setBusy(true, job->product.type);
        building->currentJob = job;
    }
    return job;
}

// Undoes what startJob did to the card and the building. Either may be missing, since a job can
// run without them.
void releaseWorkers(const CraftQueue& job) {
    if (CharacterCard* card = job.card()) {
        card->clearTask();
    }
    if (Building* building = job.building) {
        building->currentJob.reset();
        building->setBusy(false, ItemType::Any);
    }
}

/// Takes `job` out of `jobs`. Null when it is not there.
std::shared_ptr<CraftQueue> extract(CraftManager::Jobs& jobs, const CraftQueue* job) {
    // Jobs are matched by address, so a null `job` simply finds nothing.
    const auto found = std::ranges::find_if(jobs, [job](const auto& owned) { return owned.get() == job; });
    if (found == jobs.end()) {
        return nullptr;
    }
    // The owner is moved out before the erase, which would otherwise drop the list's hold on the
    // job. The caller's copy keeps it alive.
    std::shared_ptr<CraftQueue> owner = std::move(*found);
    jobs.erase(found);
    return owner;
}

void creditProduct(const CraftQueue& job) {
    const Item& product = job.product;
    showToast(fmt::format("获得{}×{}！", product.name, product.amount));
    // The product of an upgrade does not go into the backpack; it is only reported to the
    // missions.
    if (job.type == CraftRecipe::kUpgradeType) {
        MissionSystem::instance->upgrade(product.itemId);
    } else {
        Backpack::instance->putAndClean(std::make_unique<Item>(product));
        MissionSystem::instance->craft(product.itemId, product.amount);
    }
    // This total counts units made, not pieces: a count of 3 with a yield of 2 adds 3, while the
    // toast says 6. It is raised before cumulativeCraft, which is told only the item id.
    ItemProvider::instance->getTemplate(product.itemId)->craftedTotal += job.count;
    MissionSystem::instance->cumulativeCraft(product.itemId);
}

void creditExperience(CraftQueue& job) {
    SkillSystem::instance->checkTownExp(job.card(), job.townExp);
    GameHooks::instance->addTownExp(job.townExp, false);
    // The card's own share arrives from the server, as a reward.
    if (contains(craftTypeBuildingList, job.product.type)) {
        SkillSystem::instance->checkBuildAfter(job, job.cardExp);
    } else {
        SkillSystem::instance->checkCraftAfter(job, job.cardExp);
    }
}

}  // namespace

// The card is looked up by id on each call instead of being kept as a pointer. A job without a
// card has no positive id and gives null.
CharacterCard* CraftQueue::card() const { return cardId > 0 ? CharacterSystem::instance->getById(cardId) : nullptr; }

// Each game's start makes it afresh: a game started after another in the same process finds nothing of the last.
void CraftManager::init() {
    static std::optional<CraftManager> manager;
    // emplace destroys the previous manager along with its recipes and job lists, so no recipe
    // pointer may be carried over from one game to the next.
    instance = &manager.emplace();
    // The decorations that the recipes name start with them.
    decorationBuildingMap.clear();
}

void CraftManager::loadJsonDynamicCost(const Json& table) { speedUpRate_ = table.asInt(); }

// An answer that comes in after this finds no waiting job, and confirmQueue and refuseQueue then
// do nothing.
void CraftManager::clear() {
    jobs_.clear();
    awaitingTaskId_.clear();
    accelerated.clear();
    forgetProgress();
}

void CraftManager::update() {
    const std::int64_t now = currentTimeMillis();
    for (const auto& job : jobs_) {
        // Skipping finished jobs makes the red point and the guide react once per job instead of
        // on every update.
        if (job->done) {
            continue;
        }
        const std::int64_t left = job->endTime - now;
        if (left < 1) {
            job->done = true;
            GetBuildControll::getInstance()->updateRedPoint();
            GuideHooks::check(kJobDoneGuide);
        } else if (secondsPart(left) != job->secondsLeft) {
            // Runs only when the displayed seconds change, so `changed` is not raised on each
            // frame.
            showTimeLeft(*job, left);
        }
    }
}

bool CraftManager::craft(int recipeId, int count, CharacterCard* card, Building* building) {
    // The count is bounded first, which keeps the multiplications below in range.
    // checkRecipeCraftable also fails for an unknown recipe, so the pointer can be dereferenced
    // right after.
    if (count < 1 || count > kMaxJobCount || (building && building->busy) || !checkRecipeCraftable(recipeId, count)) {
        return false;
    }
    const CraftRecipe& recipe = *getRecipe(recipeId);
    // The panels test copper too, but none may make it negative.
    if (GameHooks::instance->money < std::int64_t{recipe.money} * count) {
        return false;
    }
    // A recipe that names buildings must be made in one of them. One that names none must come
    // without a building, so passing one is refused.
    const bool rightPlace = building ? contains(recipe.require_id, building->buildingId) : recipe.require_id.empty();
    if (!rightPlace) {
        return false;
    }

    // All checks lie above this line. From here on copper and materials are taken, and there is no
    // further return of false.
    const std::shared_ptr<CraftQueue> job = startJob(recipe, count, currentTimeMillis(), card, building);
    // Put on the waiting list before the request is sent, since confirmQueue, refuseQueue and
    // countMade look for the job there.
    awaitingTaskId_.push_back(job);
    GameHooks::instance->addMoney(-job->cost, false, false);
    for (const auto& [itemId, amount] : recipe.materials) {
        Backpack::instance->takeFromUsableSlots(itemId, count * amount);
    }
    postEvent(GameCustomEvent::UPDATE_BACK_PACK);

    // -1 stands for no card, no map or no building in the requests.
    const int cardId = card ? card->id : -1;
    const int mapId = building && building->parentMap ? building->parentMap->mapId : -1;
    const int buildingId = building ? building->getId() : -1;
    if (recipe.type == CraftRecipe::kUpgradeType) {
        // The job itself goes along with the request, because it has no task id yet by which an
        // answer could name it. An upgrade request carries no count.
        RequestHooks::instance->upgradeBuilding(cardId, recipeId, mapId, buildingId, job);
    } else {
        RequestHooks::instance->make(cardId, recipeId, count, mapId, buildingId, job);
    }
    GameHooks::instance->backpackCheckPending = true;
    RequestHooks::instance->checkCraftQueue();
    return true;
}

void CraftManager::confirmQueue(CraftQueue& job, int taskId) {
    // Only a job that is still waiting is confirmed. A second answer for the same job finds
    // nothing and cannot list it twice.
    if (std::shared_ptr<CraftQueue> confirmed = extract(awaitingTaskId_, &job)) {
        job.taskId = taskId;
        if (CharacterCard* card = job.card()) {
            card->taskId = taskId;
        }
        jobs_.push_back(std::move(confirmed));
    }
}

void CraftManager::refuseQueue(CraftQueue& job) {
    // `refused` holds the job through this block, after the waiting list has let go of it.
    if (const std::shared_ptr<CraftQueue> refused = extract(awaitingTaskId_, &job)) {
        releaseWorkers(job);
        if (CraftRecipe* recipe = getRecipe(job.recipeId)) {
            // Takes back exactly what countMade booked on this job. Setting it to zero keeps it
            // from being subtracted again.
            recipe->madeCount -= std::exchange(job.madeCounted, 0);
        }
        // Not a gain, so the purse's cap has no say.
        GameHooks::instance->setMoney(GameHooks::instance->getMoney() + job.cost);
        // The materials taken by craft are not put back one by one; the backpack is asked for
        // afresh.
        RequestHooks::instance->getBackpack();
    }
}

void CraftManager::countMade(CraftRecipe& recipe, int count) {
    recipe.madeCount += count;
    // Searched from the back, because craft appends. With two waiting jobs of one recipe, the
    // later one carries the count. When none is waiting, the recipe's count still rises, but no
    // refusal will lower it.
    const auto newest =
        std::find_if(awaitingTaskId_.rbegin(), awaitingTaskId_.rend(),
                     [&recipe](const std::shared_ptr<CraftQueue>& job) { return job->recipeId == recipe.id; });
    if (newest != awaitingTaskId_.rend()) {
        (*newest)->madeCounted += count;
    }
}

CraftQueue* CraftManager::addQueue(int recipeId, int count, std::int64_t startTime, int taskId, int mapId,
                                   int buildingId, int cardId) {
    const CraftRecipe* recipe = getRecipe(recipeId);
    // A bad row is logged and skipped. The upper bound on the count is the same as in craft and
    // protects the totals computed in startJob.
    if (!recipe || count < 1 || count > kMaxJobCount) {
        log::warning("job {} ({} of recipe {}) is skipped", taskId, count, recipeId);
        return nullptr;
    }
    // Ids below 1 mean none. A building is looked up only on a map that was found, so an unknown
    // map gives a job without one.
    const GameMap* map = mapId >= 1 && buildingId >= 1 ? GameHooks::instance->getMapById(mapId) : nullptr;
    CharacterCard* card = cardId >= 1 ? CharacterSystem::instance->getById(cardId) : nullptr;
    // The server's start time is used, so the job resumes where it stands; its end is worked out
    // again from the card's present coefficient.
    CraftQueue& job = *jobs_.emplace_back(
        startJob(*recipe, count, startTime, card, map ? map->getBuildingById(buildingId) : nullptr));
    job.taskId = taskId;
    // A restored job shows these two for one unit.
    job.cost = recipe->money;
    job.cardExp = recipe->expchr;
    if (card) {
        card->taskId = taskId;
    }
    return &job;
}

CraftQueue* CraftManager::getCraftQueueByTaskId(int taskId) const {
    const auto job = std::ranges::find(jobs_, taskId, &CraftQueue::taskId);
    return job == jobs_.end() ? nullptr : job->get();
}

int CraftManager::checkCraftQueueTaskByRecipeId(int recipeId) const {
    const auto job = std::ranges::find(jobs_, recipeId, &CraftQueue::recipeId);
    return job == jobs_.end() ? -1 : (*job)->taskId;
}

bool CraftManager::finishQueue(const CraftQueue* job) {
    // Nothing is credited yet. The job stays listed until finishQueueCallback.
    if (!job || !Backpack::instance->tryPut(job->product)) {
        return false;
    }
    if (job->type == CraftRecipe::kUpgradeType) {
        RequestHooks::instance->upgradeBuildingFinish(job->taskId);
    } else {
        RequestHooks::instance->makeFinish(job->taskId);
    }
    return true;
}

void CraftManager::finishQueueCallback(int taskId) {
    // The job leaves the list before anything is credited, so a repeated answer or an unknown id
    // stops here and the product is given only once.
    const std::shared_ptr<CraftQueue> job = extract(jobs_, getCraftQueueByTaskId(taskId));
    if (!job) {
        return;
    }
    creditProduct(*job);
    creditExperience(*job);
    releaseWorkers(*job);
    accelerated.erase(taskId);

    GameHooks& game = *GameHooks::instance;
    (job->type == CraftRecipe::kUpgradeType ? game.skipTownCheck : game.townCheckPending) = true;
    // The events follow after backpack, experience, card and building have changed, so views that
    // refresh on them read the final state.
    postEvent(GameCustomEvent::UPDATE_BACK_PACK);
    postEvent(GameCustomEvent::UPDATE_GETITEM_VIEW);
    postEvent(GameCustomEvent::UPDATE_NPC_CRAFT_VIEW);
    postEvent(GameCustomEvent::UPDATE_DUIWU_LIST_VIEW);
    GetBuildControll::getInstance()->updateRedPoint();
    game.backpackCheckPending = true;
}

// Only writes to the log and corrects nothing. The local time includes kEndMarginMs, so a job on
// which both sides agree shows a diff of 1000. Jobs not listed here are passed over.
void CraftManager::verifyCraftQueue(const Json& serverJobs) const {
    for (const Json& copy : serverJobs.items()) {
        if (const CraftQueue* job = getCraftQueueByTaskId(copy["id"].asInt())) {
            const std::int64_t local = job->endTime - job->startTime;
            const std::int64_t remote = serverDuration(copy);
            log::info("TASKID {}: LOCALTIMENEEDED: {}, SERVERTIMENEEDED: {}, diff {}", job->taskId, local, remote,
                      local - remote);
        }
    }
}

std::int64_t CraftManager::serverDuration(const Json& job) {
    // Both are clamped, so the product cannot overflow.
    constexpr std::int64_t kLongest = std::int64_t{1} << 40;
    // The server gives the time of one unit: 60000 with a count of 3 makes 180000. A negative
    // count becomes 0.
    return std::clamp(job["spendTime"].asInt64(), -kLongest, kLongest) *
           std::clamp(job["count"].asInt(), 0, kMaxJobCount);
}

// The base rate plus 3 for each full half hour left. At the default rate of 15, 29 minutes cost
// 15, 45 minutes cost 18 and an hour costs 21. A job past its end costs the base rate.
int CraftManager::getSpeedUpPrice(const CraftQueue& job) const {
    const std::int64_t left = std::max<std::int64_t>(job.endTime - currentTimeMillis(), 0);
    return speedUpRate_ + kJadePerSpeedUpPeriod * static_cast<int>(left / kSpeedUpPeriodMs);
}

// Only asks. The jade is taken in finishByRealMoneyCallback.
void CraftManager::finishByRealMoney(const CraftQueue* job) {
    if (job) {
        RequestHooks::instance->makeAcceleration(job->taskId);
    }
}

void CraftManager::finishByRealMoneyCallback(int taskId, int price) {
    CraftQueue* job = getCraftQueueByTaskId(taskId);
    if (!job) {
        return showToast(fmt::format("加速失败！不存在的合成任务ID-{}！", taskId));
    }
    // A job that ran out by itself before the answer came is neither charged here nor added to
    // `accelerated`.
    if (!job->done) {
        GameHooks::instance->addDiamond(-price, true);
        job->done = true;
        accelerated.insert(taskId);
    }
}

}  // namespace kyv
