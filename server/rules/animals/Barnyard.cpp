/*
 * Grows farm animals lazily: nothing ticks, and a beast's growth is brought forward from its last
 * counted moment when digest is called. Houses, fodder stores and eggs are tied together by
 * building site, so taking a building down goes through forget. Beasts and stores are searched
 * from the front, and ids freed by departed animals are used again.
 */
#include "server/rules/animals/Barnyard.h"

#include <algorithm>

#include "server/rules/belongings/Belongings.h"
#include "server/rules/world/Buildings.h"

namespace server {
namespace {

constexpr int kFirstBreed = 1;
constexpr int kFirstFodderAmount = 4;

// The floor of 1 keeps hungryAt from dividing by zero.
std::int64_t dailyGrowth(Request& request, int fodderId) {
    return std::max(catalogueOf(request).item(fodderId).value(0), 1);
}

}  // namespace

std::int64_t Beast::hungryAt(Request& request) const {
    // A fodder worth 43,200,000 a day lasts 172,800,000 ms, two days, and so yields one kMeal in
    // all.
    return fodderId == 0 ? 0 : mealTime + kMeal * kMeal / dailyGrowth(request, fodderId);
}

void Beast::digest(Request& request) {
    if (fodderId != 0) {
        const Breed& kind = request.tables.get<Breeds>().of(breed);
        const std::int64_t mealEnd = hungryAt(request);
        // Counts just the part of the meal since the last call; the floor of 0 covers a
        // countedUntil that already lies past the meal's end.
        const std::int64_t fedFor = std::max<std::int64_t>(std::min(request.now, mealEnd) - countedUntil, 0);
        // Produce stops at a full stock: with grownAfter 100, cycle 50 and most 3, growth ends at
        // 250.
        growth = std::min(growth + fedFor * dailyGrowth(request, fodderId) / kMeal,
                          kind.grownAfter + kind.product.most * kind.product.cycle);
        fodderId = request.now < mealEnd ? fodderId : 0;
    }
    // Moves on even when hungry, so that hungry time is not credited to the next meal.
    countedUntil = request.now;
}

void Barnyard::start(Request& request) {
    const std::vector<Site> houses = buildingsTagged(request, kHenHouseTag);
    if (houses.empty()) {
        return;
    }
    // A hen with her first egg laid, a chick, and a place left for one that the player hatches.
    const Breed& hen = request.tables.get<Breeds>().of(kFirstBreed);
    for (const std::int64_t growth : {hen.grownAfter + hen.product.cycle, std::int64_t{0}}) {
        beasts.push_back({.id = lowestFreeId(),
                          .breed = kFirstBreed,
                          .house = houses.front(),
                          .growth = growth,
                          .countedUntil = request.now});
    }
    fodderIn(houses.front())[hen.fodder.at(0)] = kFirstFodderAmount;
}

Beast& Barnyard::beast(int id) {
    const auto found = std::find_if(beasts.begin(), beasts.end(), [id](const Beast& each) { return each.id == id; });
    require(id > 0 && found != beasts.end(), "no such farm animal");
    return *found;
}

// Creates an empty store for a new site. That may reallocate the vector, so don't hold an earlier
// reference across another call.
std::map<int, int>& Barnyard::fodderIn(Site site) {
    const auto found =
        std::find_if(stores.begin(), stores.end(), [&](const Store& store) { return store.site == site; });
    return found != stores.end() ? found->fodder : stores.emplace_back(Store{site}).fodder;
}

int Barnyard::lowestFreeId() const {
    int id = 1;
    while (std::any_of(beasts.begin(), beasts.end(), [id](const Beast& each) { return each.id == id; })) {
        ++id;
    }
    return id;
}

void Barnyard::addFollower(Request& request, int breed) {
    // Called for its check alone: an unknown breed is refused before anything is added.
    request.tables.get<Breeds>().of(breed);
    require(
        std::count_if(beasts.begin(), beasts.end(), [](const Beast& each) { return each.follows; }) < kMostFollowers,
        "too many animals follow already");
    beasts.push_back({.id = lowestFreeId(), .breed = breed, .follows = true, .countedUntil = request.now});
}

void Barnyard::forget(Site site) {
    for (Beast& each : beasts) {
        if (each.house == site) {
            each.house.reset();
        }
    }
    std::erase_if(stores, [&](const Store& store) { return store.site == site; });
    std::erase_if(eggs, [&](const auto& entry) { return entry.second.house == site; });
}

}  // namespace server
