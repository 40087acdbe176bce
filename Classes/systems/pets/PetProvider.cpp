/*
 * Turns the rows of the pet table into PetData records in table_ and hands out pointers into that
 * map. Loading relies on ItemProvider::instance, which has to know the items before the pets are
 * read, because a row's item ids are checked against it. A further load clears the map, so
 * pointers taken earlier must not be kept across it.
 */
#include "systems/pets/PetProvider.h"

#include "engine/io/Json.h"
#include "foundation/Tables.h"
#include "systems/items/ItemProvider.h"

namespace kyv {

PetProvider* PetProvider::getInstance() {
    static PetProvider provider;
    return &provider;
}

void PetProvider::loadPetJson(const Json& table) {
    // Read again, as by a game started after another in the same process, the table replaces the last reading.
    table_.clear();
    for (const Json& row : table.items()) {
        const std::optional<int> key = rowKey(row, "petList", "petId");
        if (!key) {
            continue;
        }
        PetData pet;
        pet.petId = *key;
        pet.petType = row["petType"].asInt();
        pet.name = row["name"].asString();
        pet.describe = row["describe"].asString();
        pet.price = row["price"].asInt();
        pet.levelLimit = row["levelLimit"].asInt();
        pet.hourMinusSatiety = row["hourMinusSatiety"].asInt();
        pet.hourMinusFavorAbility = row["hourMinusFavorAbility"].asInt();
        pet.addFavorAbility = row["addFavorAbility"].asInt();
        pet.chance = row["chance"].asInt();
        pet.supportFoodList = row["supportFoodList"].asInts();
        for (const Json& tier : row["petGiftMap"].items()) {
            PetGiftMap& gift = pet.petGiftMap.emplace_back();
            gift.needFavorAbility = tier["needFavorAbility"].asInt();
            for (const Json& item : tier["itemList"].items()) {
                gift.itemList.push_back({.amount = item["amount"].asInt(), .itemId = item["itemId"].asInt()});
            }
        }
        // Foods and gifts go into one list, so a single check covers both. When it fails, the
        // whole pet is left out, not just the item in question.
        std::vector<int> named = pet.supportFoodList;
        for (const PetGiftMap& tier : pet.petGiftMap) {
            std::ranges::transform(tier.itemList, std::back_inserter(named), &PetItemAmount::itemId);
        }
        if (!ItemProvider::instance->knowsItems(named, "petList", pet.petId)) {
            continue;
        }
        table_[pet.petId] = pet;
    }
}

const PetData* PetProvider::getById(int petId) const { return findValue(table_, petId); }

// The list follows ascending petId, the order of the map, and its pointers hold until the next
// loadPetJson.
std::vector<const PetData*> PetProvider::getAllPetDataList() const {
    std::vector<const PetData*> list;
    list.reserve(table_.size());
    for (const auto& [id, pet] : table_) {
        list.push_back(&pet);
    }
    return list;
}

}  // namespace kyv
