// Craft and upgrade jobs.

#include <fmt/format.h>

#include "server/core/Rules.h"
#include "server/rules/belongings/Belongings.h"
#include "server/rules/belongings/Premises.h"
#include "server/rules/belongings/Workshop.h"
#include "server/rules/progress/CutScenes.h"
#include "server/rules/progress/Progress.h"
#include "server/rules/social/Visits.h"
#include "server/rules/world/Layout.h"

namespace server {
namespace {

// The largest number of units one job may order. startJob reads the count within 1 to this.
constexpr int kMaxCount = 9999;
constexpr int kHomeFarmMapId = 5;
// A speed-up costs a base rate plus 3 jade for each full 30 minutes of work still left, as speedUp
// works it out.
constexpr std::int64_t kSpeedUpPeriodMs = 30 * 60 * 1000;
constexpr int kJadePerSpeedUpPeriod = 3;
/// The client calls a job done this long after its work.
constexpr std::int64_t kClientMarginMs = 1000;
constexpr int kHomeTag = 4;
constexpr int kMansionTag = 15;
/// The town beauty from which each further job without a card may run at once.
constexpr std::array kToolWorkerBeauty{50, 200, 500, 2000, 5000};

// A recipe whose blueprintId is 0 needs no learning, so it counts as known although `learned` does
// not list it.
bool knows(Request& request, const Recipe& recipe) {
    return recipe.blueprintId == 0 || request.read<Workshop>().learned.contains(recipe.id);
}

// A recipe without buildings leaves job.site at its default, whatever map the request named.
// Otherwise the building at the site must be one the recipe lists, and no other job may be there.
// A finished job still occupies its building until it is collected, since it stays in `jobs` until
// then.
void assignBuilding(Request& request, const Recipe& recipe, Workshop::Job& job, Site site) {
    if (recipe.buildings.empty()) {
        return require(site.buildingId < 1, "the recipe needs no building");
    }
    require(std::ranges::count(recipe.buildings, buildingAt(request, site).id) > 0, "it is made elsewhere");
    require(!request.read<Workshop>().isBusy(site), "the building is busy");
    job.site = site;
}

/// As many jobs without a card run at once as the town's beauty allows.
void sendToolWorker(Request& request) {
    const int beauty = request.read<Town>().beauty;
    // Each step reached allows one more job: a beauty of 600 reaches 50, 200 and 500, so three may
    // run. Below 50 none may, and five is the most.
    const auto allowed = std::ranges::count_if(kToolWorkerBeauty, [beauty](int step) { return beauty >= step; });
    const auto running = std::ranges::count_if(request.read<Workshop>().jobs,
                                               [](const auto& entry) { return entry.second.cardId == 0; });
    // The new job is not in `jobs` yet, hence the strict comparison: with three allowed and two
    // running, the third still passes. Jobs that are done but not collected count as running.
    require(running < allowed, "no tool worker is free");
}

/// A home or mansion is not rebuilt over a card that sleeps in one of its beds.
void checkBeds(Request& request, Site site) {
    const ItemInfo& house = buildingAt(request, site);
    const std::optional<int> interior = interiorOf(request, site);
    // Only a house with one of the two tags and an interior map is tested. Beds are matched by
    // that interior's map id, not by the map the house stands on.
    if (!(house.hasTag(kHomeTag) || house.hasTag(kMansionTag)) || !interior) {
        return;
    }
    for (const auto& [id, card] : request.read<Roster>().cards) {
        require(!card.sleep || card.sleep->berth.site.mapId != *interior, "a card sleeps in the house");
    }
}

// Sets the time for one unit, and the card if there is one. The full recipe time goes in first,
// because a job without a card returns early and keeps it, along with a cardId of 0.
void assignCard(Request& request, const Recipe& recipe, Workshop::Job& job, int cardId) {
    job.timeForEach = recipe.milliseconds;
    if (cardId < 1) {
        return sendToolWorker(request);
    }
    const Card& card = request.edit<Roster>().card(cardId);
    // A card that sleeps, works or sails to another town is busy, as the client lists it.
    const auto& voyages = request.read<Visits>().tasks;
    const bool sails =
        std::ranges::any_of(voyages, [cardId](const Visits::Task& task) { return task.cardId == cardId; });
    // taskOf answers 0 when the card has no job. A finished job holds its card until it is
    // collected.
    require(!card.sleep && request.read<Workshop>().taskOf(cardId) == 0 && !sails, "the card is busy");
    const int productType = catalogueOf(request).item(recipe.productId).type;
    const double saved = timeSaved(request, card, recipe.isConstruction(), productType);
    // `saved` is a share of the time: 0.25 of a 60000 ms recipe leaves 45000 ms for each unit. The
    // cast drops any fraction of a millisecond.
    job.timeForEach = static_cast<std::int64_t>((1 - saved) * static_cast<double>(recipe.milliseconds));
    job.cardId = cardId;
}

/// The town's limit on a building or a piece of furniture counts every unit ordered so far.
void checkLimit(Request& request, const Recipe& recipe, int count) {
    // A recipe for which allowedAt gives no value has no limit, and nothing is tested.
    if (const std::optional<int> allowed = recipe.allowedAt(townLevel(request))) {
        const auto made = request.read<Workshop>().ordered.find(recipe.id);
        const int before = made == request.read<Workshop>().ordered.end() ? 0 : made->second;
        // With a limit of 5 and 3 ordered before, a count of 2 passes and 3 is refused. `ordered`
        // grows when a job starts, so units still in the making are counted too.
        require(before + count <= *allowed, "the town allows no more of it");
    }
}

// Serves both Make and UpgradeBuilding. The arguments come in a fixed order: card, recipe, count
// for a craft only, map, building, and the closing 1 for an upgrade. The job is recorded last, so
// the tests for limit, building and card see only earlier jobs.
void startJob(Request& request) {
    // An upgrade names its count last, and it is always 1.
    const bool upgrade = request.command == Command::UpgradeBuilding;
    // mendsHome is asked before any argument is read here; when it answers true, no ordinary job
    // is started.
    if (upgrade && mendsHome(request)) {
        return;
    }
    Arguments& arguments = request.arguments;
    const int cardId = arguments.integer();
    const Recipe& recipe = catalogueOf(request).recipe(arguments.integer());
    // The braces evaluate their members from left to right, so the count is read after the recipe
    // id and before the site. Reordering these reads would shift every later argument.
    Workshop::Job job{
        .recipeId = recipe.id, .count = upgrade ? 1 : arguments.integer(1, kMaxCount), .start = request.now};
    Site site;
    site.mapId = arguments.integer();
    site.buildingId = arguments.integer();
    if (upgrade) {
        // Read only to check that it is 1; the job's count is already set.
        arguments.integer(1, 1);
    }

    // Both commands share this handler, so the recipe's kind must match the command: an upgrade
    // recipe cannot be started through Make, nor a craft through UpgradeBuilding.
    require(recipe.isUpgrade() == upgrade && knows(request, recipe), "the recipe is not known for that");
    checkLimit(request, recipe, job.count);
    assignBuilding(request, recipe, job, site);
    if (upgrade) {
        checkBeds(request, site);
    }
    assignCard(request, recipe, job, cardId);
    // Widened before multiplying, since an int may not hold the product: 300000 for each of 9999
    // units is 2999700000.
    payCopper(request, std::int64_t{recipe.money} * job.count);
    require(request.edit<Backpack>().take(recipe.materials, job.count), "materials are missing");

    Workshop& workshop = request.edit<Workshop>();
    workshop.ordered[recipe.id] += job.count;
    // The counter moves before it is used and is not lowered on collection, so a later job does
    // not get the id of a collected one.
    workshop.jobs[++workshop.lastTaskId] = job;
    request.reply(workshop.lastTaskId);
}

// The reference points into the stored job, so changes through it are kept. It is valid only until
// that job is erased.
Workshop::Job& jobOf(Request& request, int taskId) {
    Workshop& workshop = request.edit<Workshop>();
    require(workshop.jobs.contains(taskId), "no such job");
    return workshop.jobs.at(taskId);
}

void collect(Request& request) {
    if (request.command == Command::UpgradeBuildingFinish && collectsMendedHome(request)) {
        return;
    }
    const int taskId = request.arguments.integer();
    // A copy, not a reference: the entry is erased below, while its count, site and card are still
    // needed.
    const Workshop::Job job = jobOf(request, taskId);
    const Recipe& recipe = catalogueOf(request).recipe(job.recipeId);
    require(recipe.isUpgrade() == (request.command == Command::UpgradeBuildingFinish), "it is another kind of job");
    // speedUp meets this test by moving job.start back, so a hastened job is collected here like
    // any other.
    require(request.now >= job.start + job.duration(), "the job is not done");

    Workshop& workshop = request.edit<Workshop>();
    workshop.jobs.erase(taskId);
    // The history counts units of the job, not pieces received: 5 units of a recipe that yields 2
    // add 5 here, while 10 items go to the backpack.
    workshop.history[recipe.productId] += job.count;
    if (recipe.isUpgrade()) {
        const Json building = rebuildAs(request, job.site, recipe.productId);
        request.reply(fmt::format("{},{},{}", taskId, job.site.mapId, building.dump()));
        report(request, Deed::Upgrade, recipe.productId);
    } else {
        require(give(request, recipe.productId, recipe.productAmount * job.count), "the backpack is full");
        request.reply(taskId);
        report(request, Deed::Craft, recipe.productId, recipe.productAmount * job.count);
    }
    // Reports the running total for the product, already including this job, unlike the craft
    // report above, which carries only this job's pieces.
    report(request, Deed::CraftedInAll, recipe.productId, workshop.history[recipe.productId]);

    // The client adds the town's experience by itself, and is sent the card's.
    const int townExp = recipe.townExp * job.count;
    // Without a card the town gets the plain experience; with one, townExpBy works out the amount
    // from that card.
    if (job.cardId == 0) {
        return addTownExp(request, townExp);
    }
    addTownExp(request, townExpBy(request, request.edit<Roster>().card(job.cardId), townExp));
    if (recipe.cardExp > 0) {
        grant(request, {.cardExp = {{job.cardId, recipe.cardExp * job.count}}});
    }
}

// Ends the work by moving its start into the past. The job stays in the list, and the player still
// collects it.
void speedUp(Request& request) {
    const int taskId = request.arguments.integer();
    Workshop::Job& job = jobOf(request, taskId);
    // Work that is over costs nothing, since the client may have seen it end by the time the answer comes.
    const std::int64_t left = job.start + job.duration() - request.now;
    // The division keeps full periods only: 45 minutes left is one period, so the price is
    // speedUpRate + 3. Less than a period costs the rate alone, though the margin lifts 29 minutes
    // 59.5 seconds to a full one.
    const auto periods = static_cast<int>((left + kClientMarginMs) / kSpeedUpPeriodMs);
    const int price = left > 0 ? catalogueOf(request).speedUpRate + kJadePerSpeedUpPeriod * periods : 0;
    payJade(request, price);
    // Early enough for the client to find it done at a later login, whatever its rounding.
    job.start = std::min(job.start, request.now - job.duration() - job.count - kClientMarginMs);
    request.reply(fmt::format("{},{}", taskId, price));
}

void getJobs(Request& request) {
    Json list = Json::array();
    for (const auto& [taskId, job] : request.read<Workshop>().jobs) {
        list.push(Json::object({{"id", taskId},
                                {"recipe", job.recipeId},
                                {"startTime", job.start},
                                {"count", job.count},
                                {"cardId", job.cardId > 0 ? Json(job.cardId) : Json()},
                                {"mapIndex", job.site.mapId},
                                {"buildingId", job.site.buildingId},
                                {"spendTime", job.timeForEach}}));
    }
    request.reply(list);
}

// Walks the whole catalogue rather than `learned`, so that recipes needing no blueprint are listed
// too.
void getKnownRecipes(Request& request) {
    Json ids = Json::array();
    for (const auto& [id, recipe] : catalogueOf(request).recipes) {
        if (knows(request, recipe)) {
            ids.push(id);
        }
    }
    request.reply(ids);
}

void getOrderCounts(Request& request) {
    Json list = Json::array();
    for (const auto& [recipeId, count] : request.read<Workshop>().ordered) {
        list.push(Json::object({{"recipeId", recipeId}, {"count", count}}));
    }
    request.reply(list);
}

// Keyed by product item id, unlike the order counts, which go by recipe id.
void getHistory(Request& request) {
    Json totals = Json::object();
    for (const auto& [itemId, count] : request.read<Workshop>().history) {
        totals.set(std::to_string(itemId), count);
    }
    request.reply(totals);
}

}  // namespace

bool Workshop::isBusy(Site building) const {
    return std::ranges::any_of(jobs, [building](const auto& entry) { return entry.second.site == building; });
}

// Pass a card id above 0: jobs without a card store 0, so asking for 0 would find one of those.
int Workshop::taskOf(int cardId) const {
    const auto job = std::ranges::find_if(jobs, [cardId](const auto& entry) { return entry.second.cardId == cardId; });
    return job == jobs.end() ? 0 : job->first;
}

// Seeds the order counts with what already stands on the home farm, so that checkLimit includes
// it. If two of a thing stand there and the limit is 3, one more can be ordered. Recipes without
// limits and upgrades get no entry.
void Workshop::start(Request& request) {
    std::map<int, int> onTheFarm;
    for (const Layout& layout : request.tables.get<Atlas>().layouts) {
        if (layout.mapId != kHomeFarmMapId) {
            continue;
        }
        for (const Layout::Thing& thing : layout.things) {
            ++onTheFarm[thing.itemId];
        }
    }
    for (const auto& [id, recipe] : catalogueOf(request).recipes) {
        const auto standing = onTheFarm.find(recipe.productId);
        if (!recipe.limits.empty() && !recipe.isUpgrade() && standing != onTheFarm.end()) {
            ordered[id] = standing->second;
        }
    }
}

// Starting and finishing each have one handler for crafts and upgrades, which tells them apart by
// request.command.
void addCraftRules(Rules& rules) {
    rules.answered(Command::Make, startJob);
    rules.answered(Command::UpgradeBuilding, startJob);
    rules.answered(Command::MakeFinish, collect);
    rules.answered(Command::UpgradeBuildingFinish, collect);
    rules.answered(Command::MakeAcceleration, speedUp);
    rules.on(Command::GetMakeTaskList, getJobs);
    rules.on(Command::GetRecipeIdList, getKnownRecipes);
    rules.on(Command::GetMakeLimitList, getOrderCounts);
    rules.on(Command::GetMakeHistory, getHistory);
}

}  // namespace server
