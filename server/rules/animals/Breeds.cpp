/*
 * Builds the breeds once from the tables and then answers lookups by id or category. The
 * constructor works in passes, because each needs the one before: item and breed ids first, then
 * the products that refer to them, then the breeds that take a product. A row that refers to
 * something unknown is skipped with a warning, so one bad row does not stop the load.
 */
#include "server/rules/animals/Breeds.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <utility>

#include "engine/core/Log.h"
#include "server/core/Arguments.h"

namespace server {

Breeds::Breeds(const Tables& tables) {
    // Tests a key before it serves as a map key: it must be an integer that fits an int.
    const auto whole = [](const Json& key, std::string_view table) {
        const bool isWhole = key.isInteger() && std::in_range<int>(key.asInt64());
        if (!isWhole) {
            engine::log::warning("server: a row of {} without a whole key is skipped", table);
        }
        return isWhole;
    };
    std::set<int> items;
    for (const Json& row : tables.table("items").items()) {
        items.insert(row["itemId"].asInt());
    }
    // Gathered ahead of the breeds themselves, since a product may yield a young animal of a breed
    // whose row comes later.
    std::set<int> breedIds;
    for (const Json& row : tables.table("animals").items()) {
        breedIds.insert(row["animalid"].asInt());
    }
    std::map<int, Breed::Product> products;
    for (const Json& row : tables.table("animalProducts").items()) {
        if (!whole(row["id"], "animalProducts")) {
            continue;
        }
        // A product is an item, or a young animal of a breed.
        const bool isAnimal = row["type"].asInt() == 2;
        if (!(isAnimal ? breedIds : items).contains(row["productid"].asInt())) {
            engine::log::warning("server: animal product {} of an unknown item or breed is skipped", row["id"].asInt());
            continue;
        }
        products[row["id"].asInt()] = {row["id"].asInt(), row["cycletime"].asInt64(), row["maxcount"].asInt(),
                                       row["type"].asInt() == 2, row["productid"].asInt()};
    }
    for (const Json& row : tables.table("animals").items()) {
        if (!whole(row["animalid"], "animals")) {
            continue;
        }
        const auto unknown = [&items](const Json& item) { return !items.contains(item["itemId"].asInt()); };
        // One unknown item in either list drops the whole breed, which of() then refuses.
        if (std::ranges::any_of(row["fodderlist"].items(), unknown) ||
            std::ranges::any_of(row["droplist"].items(), unknown)) {
            engine::log::warning("server: animal {} that eats or drops an unknown item is skipped",
                                 row["animalid"].asInt());
            continue;
        }
        Breed& breed = breeds_[row["animalid"].asInt()];
        breed.category = static_cast<Breed::Category>(row["category"].asInt());
        breed.price = row["price"].asInt();
        breed.level = row["level"].asInt();
        breed.hp = row["hplist"][0].asInt();
        // Just the first listed product counts. If its row was skipped, the lookup yields an empty
        // product with most and cycle 0, and digest then caps growth at grownAfter.
        breed.product = products[row["productlist"][0].asInt()];
        for (const Json& fodder : row["fodderlist"].items()) {
            breed.fodder.push_back(fodder["itemId"].asInt());
        }
        for (const Json& drop : row["droplist"].items()) {
            if (drop["amount"].asInt() > 0) {
                breed.drops.emplace_back(drop["itemId"].asInt(), drop["amount"].asInt());
            }
        }
        // The first length serves both of the first two stages.
        for (int stage = 1; stage < row["maxstages"].asInt(); ++stage) {
            // With four stages and lengths 10 and 20, stages 1 to 3 read indexes 0, 0 and 1, so
            // the animal is grown after 10 + 10 + 20 = 40. One stage means grown at birth.
            breed.grownAfter += row["stagesplitanimal"][std::max(stage - 2, 0)].asInt64();
        }
    }
}

const Breed& Breeds::of(int id) const {
    const auto found = breeds_.find(id);
    require(found != breeds_.end(), "no such animal");
    return found->second;
}

std::set<int> Breeds::fodderOf(std::optional<Breed::Category> category) const {
    std::set<int> kinds;
    for (const auto& [id, breed] : breeds_) {
        // An empty category lets each breed through; the set merges fodder that several breeds
        // share.
        if (!category || breed.category == category) {
            kinds.insert(breed.fodder.begin(), breed.fodder.end());
        }
    }
    return kinds;
}

}  // namespace server
