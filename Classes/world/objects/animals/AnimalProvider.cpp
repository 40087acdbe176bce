/*
 * Turns the animal and product tables into records keyed by id, and sells animals to the player.
 * `init` makes the shared instance, then the two loaders fill the maps that the getters read. The
 * item templates must be known before either loader runs, and the animals must be loaded before
 * the products, because rows that name something unknown are dropped. Animal records are handed
 * out as references and pointers into the map, so the next `init` invalidates them.
 */
#include "world/objects/animals/AnimalProvider.h"

#include <array>
#include <optional>

#include "actors/player/Player.h"
#include "engine/io/Json.h"
#include "foundation/Tables.h"
#include "systems/game/GameHooks.h"
#include "systems/game/RequestHooks.h"
#include "systems/items/ItemProvider.h"
#include "systems/missions/MissionSystem.h"

namespace kyv {

// Each game's start makes it afresh: a game started after another in the same process finds nothing of the last.
void AnimalProvider::init() {
    // `emplace` destroys the previous provider and builds the new one in the same storage, so both
    // maps start empty while the address stays the same.
    static std::optional<AnimalProvider> provider;
    instance = &provider.emplace();
}

void AnimalProvider::loadAnimalJson(const Json& table) {
    constexpr int kMostStages = 100;
    for (const Json& row : table.items()) {
        const std::optional<int> key = rowKey(row, "animals", "animalid");
        if (!key) {
            continue;
        }
        // Fodder and drops go into one check, so a row with an unknown item in either list is left
        // out whole, not loaded in part.
        std::vector<int> eatenAndDropped;
        for (const char* list : {"fodderlist", "droplist"}) {
            for (const Json& item : row[list].items()) {
                eatenAndDropped.push_back(item["itemId"].asInt());
            }
        }
        if (!ItemProvider::instance->knowsItems(eatenAndDropped, "animals", *key)) {
            continue;
        }
        AnimalData data;
        data.animalId = *key;
        data.category = static_cast<AnimalType>(row["category"].asInt());
        data.level = row["level"].asInt();
        data.name = row["name"].asString();
        data.description = row["description"].asString();
        data.price = row["price"].asInt();
        // Only the upper end is limited: 250 in the table becomes 100, while 4 stays 4.
        data.maxStages = std::min(row["maxstages"].asInt(), kMostStages);
        for (const Json& fodder : row["fodderlist"].items()) {
            data.fodderList.push_back(fodder["itemId"].asInt());
        }
        for (const Json& drop : row["droplist"].items()) {
            // An item listed twice keeps the amount of its last entry.
            data.dropList[drop["itemId"].asInt()] = drop["amount"].asInt();
        }
        data.productList = row["productlist"].asInts();
        data.hpList = row["hplist"].asInts();
        for (const Json& length : row["stagesplitanimal"].items()) {
            data.stageLengths.push_back(length.asInt64());
        }
        // A later row with the same id overwrites the record in place, so pointers to it stay
        // valid but show the new values.
        animals_[data.animalId] = std::move(data);
    }
}

void AnimalProvider::loadAnimalProductJson(const Json& table) {
    for (const Json& row : table.items()) {
        const std::optional<int> key = rowKey(row, "animalProducts", "id");
        if (!key) {
            continue;
        }
        // A product is an item, or a young animal of a breed.
        const int productId = row["productid"].asInt();
        const auto type = static_cast<AnimalProduct::Type>(row["type"].asInt());
        if (type == AnimalProduct::Type::Items &&
            !ItemProvider::instance->knowsItems(std::array{productId}, "animalProducts", *key)) {
            continue;
        }
        // This sees only the animals loaded so far, hence the order of the two loaders.
        if (type == AnimalProduct::Type::Animal && !animals_.contains(productId)) {
            log::warning("animalProducts: row {} names the unknown animal {} and is skipped", *key, productId);
            continue;
        }
        products_[*key] = {.id = *key,
                           .exp = row["exp"].asInt(),
                           .cycleTime = static_cast<std::uint32_t>(row["cycletime"].asInt64()),
                           .maxCount = row["maxcount"].asInt(),
                           .level = row["level"].asInt(),
                           .type = type,
                           .productId = productId};
    }
}

const AnimalData& AnimalProvider::getAnimalData(int animalId) const {
    static const AnimalData kUnknown;
    const auto found = animals_.find(animalId);
    return found == animals_.end() ? kUnknown : found->second;
}

std::optional<AnimalProduct> AnimalProvider::getAnimalProduct(int productId) const {
    if (productId == 0) {
        return std::nullopt;
    }
    const auto found = products_.find(productId);
    return found == products_.end() ? AnimalProduct{} : found->second;
}

// The list is in ascending order of id, as the map is.
std::vector<const AnimalData*> AnimalProvider::getAllAnimalDataList() const {
    std::vector<const AnimalData*> list;
    list.reserve(animals_.size());
    for (const auto& [id, data] : animals_) {
        list.push_back(&data);
    }
    return list;
}

bool AnimalProvider::isBuyable(int animalId) const {
    return Player::instance->canLeadAnotherAnimal() && GameHooks::instance->checkMoney(getAnimalData(animalId).price);
}

bool AnimalProvider::buyAnimal(int animalId) {
    // The animal is spawned before any money moves, so a failed spawn costs nothing and is not
    // reported. A price of 300 is then booked as -300.
    if (!isBuyable(animalId) || !Player::instance->spawnAnimal(animalId)) {
        return false;
    }
    GameHooks::instance->addMoney(-getAnimalData(animalId).price, false, true);
    RequestHooks::instance->buyAnimal(animalId, 1);
    MissionSystem::getInstance()->buyanimal(animalId, 1);
    return true;
}

}  // namespace kyv
