// The recipe book.

#include <limits>

#include "engine/io/Json.h"
#include "foundation/Fields.h"
#include "foundation/Tables.h"
#include "systems/crafting/CraftManager.h"
#include "systems/game/GameHooks.h"
#include "systems/items/Backpack.h"
#include "systems/items/ItemProvider.h"
#include "world/GameMap.h"
#include "world/objects/buildings/Building.h"

namespace kyv {
namespace {

/// The work bench's two tabs and the kitchen: the server says which of these the player knows.
constexpr std::array kTaughtTypes = {1, 2, 8};
// A recipe of a taught type starts out unlocked on loading when its product is of one of these
// types.
constexpr std::array kAlwaysKnownProducts = {ItemType::Ore, ItemType::MillProduct, ItemType::Bait};
/// The recipe types whose products are put up on a map.
constexpr std::array kPlaceableTypes = {1, 2, 3, 10, 16};

/// "1:5,2:8" as pairs of numbers.
std::vector<std::pair<int, int>> readPairs(const std::string& text) {
    std::vector<std::pair<int, int>> pairs;
    for (const std::string& entry : Fields(text)) {
        // An entry with fewer than two parts is dropped without a word, and parts after the second
        // are ignored.
        if (const Fields pair(entry, ':'); pair.size() >= 2) {
            pairs.emplace_back(pair.intAt(0), pair.intAt(1));
        }
    }
    return pairs;
}

/// "level:count" pairs; whatever is not one is logged and left out.
void readLimits(CraftRecipe& recipe, const std::string& text) {
    // No text means no limits, so the list stays empty.
    if (text.empty()) {
        return;
    }
    constexpr int kMost = std::numeric_limits<int>::max();
    for (const std::string& entry : Fields(text)) {
        const Fields pair(entry, ':');
        const std::optional<int> townLevel = pair.intInRange(0, 0, kMost);
        const std::optional<int> count = pair.intInRange(1, 0, kMost);
        // "5:2" is kept as level 5 and count 2. "5", "5:2:1" and "-1:2" are each logged and left
        // out, while the other entries of the same text still count. The order of the text is
        // kept, which matters to whoever reads the front of the list.
        if (pair.size() != 2 || !townLevel || !count) {
            log::warning("recipe {} has the limit \"{}\", which is not a town level and a count", recipe.id, entry);
            continue;
        }
        recipe.amountLimitList.push_back({*townLevel, *count});
    }
}

template <class Predicate>
CraftManager::Recipes filtered(CraftManager::Recipes recipes, Predicate wanted) {
    // The list came in by value, so erasing here thins out a copy and leaves ordered_ whole. The
    // table's order survives.
    std::erase_if(recipes, [&](const CraftRecipe* recipe) { return !wanted(*recipe); });
    return recipes;
}

CraftManager::Recipes ofSubtype(CraftManager::Recipes recipes, int subtype) {
    return filtered(std::move(recipes), [subtype](const CraftRecipe& recipe) { return recipe.subtype == subtype; });
}

}  // namespace

void CraftManager::loadJson(const Json& table) {
    for (const Json& row : table.items()) {
        loadRecipe(row);
    }
}

// Builds the recipe in a local variable and stores it only at the end, so a row that is given up
// halfway leaves no trace in the book.
void CraftManager::loadRecipe(const Json& row) {
    const std::optional<int> key = rowKey(row, "recipes", "id");
    if (!key) {
        return;
    }
    CraftRecipe recipe;
    recipe.id = *key;
    // The product is spawned from the item templates, which is why the items have to be loaded
    // first.
    const std::unique_ptr<Item> product = ItemProvider::instance->spawnStack(row["output"]);
    if (!product) {
        return log::warning("recipe {} has no product and is skipped", recipe.id);
    }
    for (const auto& [itemId, amount] : readPairs(row["recipe"].asString())) {
        const Item* material = ItemProvider::instance->getTemplate(itemId);
        // One unknown material rejects the whole recipe; otherwise it could be made without that
        // material.
        if (!material) {
            return log::warning("recipe {} needs the unknown item {} and is skipped", recipe.id, itemId);
        }
        recipe.materials[itemId] = amount;
        recipe.summary += fmt::format("{}×{} ", material->name, amount);
    }
    recipe.type = row["type"].asInt();
    recipe.subtype = row["subtype"].asInt();
    recipe.name = row["name"].asString();
    recipe.product = *product;
    recipe.description = product->description;
    recipe.require_id = row["require_id"].asInts();
    for (const int buildingId : recipe.require_id) {
        // Kept: no panel of a building lists it, and every other recipe goes on as it is.
        if (!ItemProvider::instance->getTemplate(buildingId)) {
            log::warning("recipe {} is made in the unknown building {}", recipe.id, buildingId);
        }
    }
    recipe.money = row["money"].asInt();
    recipe.expchr = row["expchr"].asInt();
    recipe.exptown = row["exptown"].asInt();
    recipe.time = row["time"].asInt64();
    // The time is in milliseconds and shown in whole seconds: 90000 appears as 90.
    recipe.summary += fmt::format("　　{}秒", recipe.time / 1000);
    readLimits(recipe, row["amountLimitList"].asString());
    recipe.beautyLimit = row["beautyLimit"].asInt();
    recipe.blueprintItemId = row["blueprintItemId"].asInt();
    // Types other than 1, 2 and 8 are known from the start. A recipe of type 1 starts locked,
    // unless its product is an ore, a mill product or bait.
    recipe.unlocked = !contains(kTaughtTypes, recipe.type) || contains(kAlwaysKnownProducts, product->type);

    if (contains(kPlaceableTypes, recipe.type)) {
        // Leads from the product's item id back to the recipe. If two recipes make the same item,
        // the one loaded last is found.
        decorationBuildingMap[product->itemId] = recipe.id;
    }
    // A repeated id overwrites the recipe in place. Entries of a std::map do not move, so the
    // pointer already in ordered_ stays valid, and the recipe keeps its first position without
    // being listed twice.
    const auto [stored, isNew] = recipes_.insert_or_assign(recipe.id, recipe);
    if (isNew) {
        ordered_.push_back(&stored->second);
    }
}

// Resets progress only. The recipes stay where they are, so pointers to them remain good.
void CraftManager::forgetProgress() {
    for (CraftRecipe* recipe : ordered_) {
        recipe->unlocked = !contains(kTaughtTypes, recipe->type);
        recipe->madeCount = 0;
    }
}

void CraftManager::forgetCraftedTotals() {
    for (const CraftRecipe* recipe : ordered_) {
        // The total sits on the item template, not on the recipe, so recipes with the same product
        // share it.
        ItemProvider::instance->getTemplate(recipe->product.itemId)->craftedTotal = 0;
    }
}

CraftRecipe* CraftManager::getRecipe(int recipeId) { return findValue(recipes_, recipeId); }

void CraftManager::unlockRecipe(int recipeId) {
    // An id that is not in the book is ignored.
    if (CraftRecipe* recipe = getRecipe(recipeId)) {
        recipe->unlocked = true;
    }
}

CraftManager::Recipes CraftManager::getRecipeListByType(int type) const {
    // Each call copies and filters the list. The caller owns the list, but its pointers lead to
    // the shared recipes.
    return filtered(ordered_, [type](const CraftRecipe& recipe) { return recipe.type == type; });
}

CraftManager::Recipes CraftManager::getRecipeListByTypeAndSubtype(int type, int subtype) const {
    return ofSubtype(getRecipeListByType(type), subtype);
}

CraftManager::Recipes CraftManager::getRecipeBybuildingId(int buildingItemId) const {
    return filtered(ordered_, [=](const CraftRecipe& recipe) { return contains(recipe.require_id, buildingItemId); });
}

CraftManager::Recipes CraftManager::getRecipeByBuildingIdAndSubtype(int buildingItemId, int subtype) const {
    return ofSubtype(getRecipeBybuildingId(buildingItemId), subtype);
}

CraftRecipe* CraftManager::getUpgradeRecipe(int buildingItemId) const {
    const Recipes upgrades = filtered(getRecipeBybuildingId(buildingItemId), [](const CraftRecipe& recipe) {
        // An upgrade recipe counts only if it names this building alone: {5} fits building 5, {5,
        // 6} does not. Should several fit, the first in the table wins.
        return recipe.type == CraftRecipe::kUpgradeType && recipe.require_id.size() == 1;
    });
    return upgrades.empty() ? nullptr : upgrades.front();
}

CraftRecipe* CraftManager::getUpgradeRecipe(const Building* building) const {
    return building ? getUpgradeRecipe(building->buildingId) : nullptr;
}

bool CraftManager::isRecipeBuilding(int recipeId) {
    const CraftRecipe* recipe = getRecipe(recipeId);
    return recipe && recipe->isBuilding();
}

Building* CraftManager::findCraftBuilding(int recipeId) {
    const CraftRecipe* recipe = getRecipe(recipeId);
    if (!recipe) {
        return nullptr;
    }
    for (const auto& [mapId, map] : GameHooks::instance->mapTable) {
        for (Building* building : map->getBuildingList()) {
            // A recipe that names no building matches nothing here and ends in null, just like one
            // whose buildings are all busy.
            if (!building->busy && contains(recipe->require_id, building->buildingId)) {
                return building;
            }
        }
    }
    return nullptr;
}

bool CraftManager::checkRecipeCraftable(int recipeId, int count) {
    const CraftRecipe* recipe = getRecipe(recipeId);
    // Multiplied in 64 bits: 3 units that need 5 each ask for 15. A recipe without materials
    // passes once it is unlocked. The count itself is not checked, so 0 would pass too; craft
    // rules that out beforehand.
    return recipe && recipe->unlocked && std::ranges::all_of(recipe->materials, [count](const auto& material) {
               return Backpack::instance->getUsableAmountByItemId(material.first) >=
                      std::int64_t{count} * material.second;
           });
}

}  // namespace kyv
