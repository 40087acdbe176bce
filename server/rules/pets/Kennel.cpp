/*
 * Loads the kinds of pets from petList and keeps the state of a player's pets and troughs that
 * changes with time. Nothing here runs on a timer: satiety, favour and trough levels are right
 * only up to a pet's countedUntil, so passTime has to run before they are read or changed. Pets
 * and troughs are tied together by the house's Site alone. A lookup through of or pet refuses the
 * request when it fails, while find and livingIn return null for the caller to handle.
 */
#include "server/rules/pets/Kennel.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "server/core/Arguments.h"
#include "server/core/Request.h"

namespace server {

PetKinds::PetKinds(const Tables& tables) {
    for (const Json& row : tables.table("petList").items()) {
        const Json& key = row["petId"];
        // The map is keyed by int, so a key that does not fit one is dropped with its row and the
        // other kinds still load.
        if (!key.isInteger() || !std::in_range<int>(key.asInt64())) {
            engine::log::warning("server: a row of petList without a whole key is skipped");
            continue;
        }
        kinds_[key.asInt()] = {.id = key.asInt(),
                               .type = row["petType"].asInt(),
                               .name = row["name"].asString(),
                               .price = row["price"].asInt(),
                               .level = row["levelLimit"].asInt(),
                               .satietyPerHour = row["hourMinusSatiety"].asInt(),
                               .favourPerHour = row["hourMinusFavorAbility"].asInt(),
                               .favourPerStroke = row["addFavorAbility"].asInt(),
                               .food = row["supportFoodList"].asInts()};
    }
}

const PetKind* PetKinds::find(int id) const {
    const auto found = kinds_.find(id);
    return found != kinds_.end() ? &found->second : nullptr;
}

const PetKind& PetKinds::of(int id) const {
    const PetKind* kind = find(id);
    require(kind != nullptr, "no such pet");
    return *kind;
}

Pet& Kennel::pet(int id) {
    const auto found = std::ranges::find(pets, id, &Pet::id);
    // Ids start at 1, which leaves 0 free to mean "no pet" in the replies.
    require(id > 0 && found != pets.end(), "no such pet");
    return *found;
}

Pet* Kennel::livingIn(Site house) {
    const auto found = std::ranges::find_if(pets, [&](const Pet& pet) { return pet.house == house; });
    return found != pets.end() ? &*found : nullptr;
}

// Adds an empty trough for a house that has none, so even a look can grow the vector and
// invalidate references to other troughs.
int& Kennel::troughOf(Site house) {
    const auto found = std::ranges::find(troughs, house, &std::pair<Site, int>::first);
    return found != troughs.end() ? found->second : troughs.emplace_back(house, 0).second;
}

// With the ids 1, 2 and 4 in use this gives 3.
int Kennel::lowestFreeId() const {
    int id = 1;
    while (std::ranges::find(pets, id, &Pet::id) != pets.end()) {
        ++id;
    }
    return id;
}

void Kennel::passTime(Request& request) {
    const PetKinds& kinds = request.tables.get<PetKinds>();
    for (Pet& pet : pets) {
        // Whole hours only; a clock that has gone back counts as no time.
        const std::int64_t hours = std::max<std::int64_t>((request.now - pet.countedUntil) / Pet::kHour, 0);
        if (hours == 0) {
            continue;
        }
        // Moves on by the counted hours and not to now, or the begun hour would be lost: after 2.5
        // hours two are counted and half an hour stays open.
        pet.countedUntil += hours * Pet::kHour;
        // A kind that has left the table keeps what it had.
        const PetKind* known = kinds.find(pet.kind);
        if (!known) {
            continue;
        }
        // Each unit in the trough keeps the pet fed for an hour.
        std::int64_t hungry = hours;
        // After 5 hours with 3 units in the trough, the trough is empty and 2 hungry hours are
        // left to lower the satiety. Favour falls for all 5.
        if (pet.house) {
            int& trough = troughOf(*pet.house);
            const std::int64_t eaten = std::min<std::int64_t>(trough, hours);
            trough -= static_cast<int>(eaten);
            hungry -= eaten;
        }
        // The product is taken in 64 bits and held at 0 before the cast, so a long absence cannot
        // overflow the int.
        pet.satiety = static_cast<int>(std::max<std::int64_t>(pet.satiety - hungry * known->satietyPerHour, 0));
        pet.favour = static_cast<int>(std::max<std::int64_t>(pet.favour - hours * known->favourPerHour, 0));
    }
}

// Counts no hours itself: those still open are later counted as hours without a trough.
void Kennel::forget(Site house) {
    for (Pet& pet : pets) {
        if (pet.house == house) {
            pet.house.reset();
        }
    }
    std::erase_if(troughs, [&](const auto& trough) { return trough.first == house; });
}

}  // namespace server
