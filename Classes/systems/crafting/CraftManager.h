#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "systems/crafting/CraftQueue.h"
#include "systems/crafting/CraftRecipe.h"

namespace engine {
class Json;
}

namespace kyv {

/// The recipes and the running craft and upgrade jobs. Recipes live as long as their game. Main thread only.
class CraftManager {
public:
    using Recipes = std::vector<CraftRecipe*>;
    using Jobs = std::vector<std::shared_ptr<CraftQueue>>;

    /// A job is done this long after its work, so that the server never finds it early.
    static constexpr std::int64_t kEndMarginMs = 1000;

    static inline CraftManager* instance = nullptr;
    static void init();

    /// "/recipes"; must come after "/items".
    void loadJson(const Json& table);
    /// "/dynamicCost", a bare number.
    void loadJsonDynamicCost(const Json& table);
    /// Drops every job and forgets what was learned and made.
    void clear();
    /// For the next account: the server's history names only what that one has made.
    void forgetCraftedTotals();
    void update();

    // Recipes.

    CraftRecipe* getRecipe(int recipeId);
    void unlockRecipe(int recipeId);
    Recipes getRecipeListByType(int type) const;
    Recipes getRecipeListByTypeAndSubtype(int type, int subtype) const;
    Recipes getRecipeBybuildingId(int buildingItemId) const;
    Recipes getRecipeByBuildingIdAndSubtype(int buildingItemId, int subtype) const;
    CraftRecipe* getUpgradeRecipe(int buildingItemId) const;
    CraftRecipe* getUpgradeRecipe(const Building* building) const;
    bool isRecipeBuilding(int recipeId);
    /// The first free building on a loaded map where the recipe is made.
    Building* findCraftBuilding(int recipeId);
    /// Learned, and the materials are there. Copper is the caller's to check.
    bool checkRecipeCraftable(int recipeId, int count);

    // Jobs.

    /// Pays and asks the server for the job, which is listed once the server has given it a task id. False, with
    /// nothing taken, when the copper or the materials fall short.
    bool craft(int recipeId, int count, CharacterCard* card, Building* building);
    /// The server's answers to `craft`.
    void confirmQueue(CraftQueue& job, int taskId);
    void refuseQueue(CraftQueue& job);
    /// Adds a started craft to the recipe's made count, on the account of the recipe's newest job that the server
    /// has still to answer, so that a refusal takes it back.
    void countMade(CraftRecipe& recipe, int count);
    /// Restores a job from the server's list. Null for an unknown recipe.
    CraftQueue* addQueue(int recipeId, int count, std::int64_t startTime, int taskId, int mapId, int buildingId,
                         int cardId);
    /// In the order the server confirmed them.
    const Jobs& getQueueList() const { return jobs_; }
    CraftQueue* getCraftQueueByTaskId(int taskId) const;
    /// The task id of the recipe's first job, or -1.
    int checkCraftQueueTaskByRecipeId(int recipeId) const;
    /// Asks to collect a job, if its product fits into the backpack.
    bool finishQueue(const CraftQueue* job);
    bool finishQueue(int taskId) { return finishQueue(getCraftQueueByTaskId(taskId)); }
    void finishQueueCallback(int taskId);
    /// Logs how the server's copy of the jobs differs.
    void verifyCraftQueue(const Json& serverJobs) const;
    /// How long a job of the server's list takes by the server's reckoning.
    static std::int64_t serverDuration(const Json& job);

    // Speeding up, for jade.

    int getSpeedUpPrice(const CraftQueue& job) const;
    void finishByRealMoney(const CraftQueue* job);
    void finishByRealMoney(int taskId) { finishByRealMoney(getCraftQueueByTaskId(taskId)); }
    void finishByRealMoneyCallback(int taskId, int price);

    /// The task ids of the sped-up jobs that the job list has still to collect.
    std::set<int> accelerated;

private:
    void loadRecipe(const Json& row);
    void forgetProgress();

    std::map<int, CraftRecipe> recipes_;
    /// In the table's order.
    Recipes ordered_;
    Jobs jobs_;
    Jobs awaitingTaskId_;
    int speedUpRate_ = 15;
};

}  // namespace kyv
