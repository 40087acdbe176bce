#pragma once

#include <map>
#include <optional>
#include <vector>

#include "server/rules/animals/Breeds.h"
#include "server/rules/belongings/Roster.h"

namespace server {

/// A farm animal. It grows and produces only while it digests a meal, and the client counts the same by itself.
struct Beast {
    /// The growth that one meal gives. A fodder's first value is what it gives in a day.
    static constexpr std::int64_t kMeal = 86'400'000;

    int id = 0;
    int breed = 0;
    /// Without one it follows the player, or has lost its house and waits for a place in the line.
    std::optional<Site> house{};
    bool follows = false;
    /// Since birth. What lies beyond being grown is produce.
    std::int64_t growth = 0;
    std::int64_t countedUntil = 0;
    /// 0 while it is hungry.
    int fodderId = 0;
    std::int64_t mealTime = 0;
    int favour = 0;

    void fields(auto& field) {
        field("id", id)("breed", breed)("house", house)("follows", follows)("growth", growth);
        field("countedUntil", countedUntil)("fodder", fodderId)("mealTime", mealTime)("favour", favour);
    }

    /// Brings it up to now.
    void digest(Request& request);
    /// When the meal will have been used up.
    std::int64_t hungryAt(Request& request) const;
};

/// The player's farm animals, their fodder and their eggs.
struct Barnyard {
    static constexpr std::string_view kSection = "barnyard";
    static constexpr int kMostFollowers = 3;
    static constexpr int kTroughSize = 10;

    /// The fodder in an animal house's trough or in a silo.
    struct Store {
        Site site;
        std::map<int, int> fodder{};

        void fields(auto& field) { field("site", site)("fodder", fodder); }
    };

    struct Egg {
        int breed = 0;
        Site house;
        std::int64_t start = 0;
        std::int64_t duration = 0;

        void fields(auto& field) { field("breed", breed)("house", house)("start", start)("duration", duration); }
    };

    /// In the order in which they joined their house or the line.
    std::vector<Beast> beasts;
    std::vector<Store> stores;
    /// By id.
    std::map<int, Egg> eggs;
    int lastEggId = 0;

    void fields(auto& field) { field("beasts", beasts)("stores", stores)("eggs", eggs)("lastEggId", lastEggId); }
    void start(Request& request);

    /// An unknown id refuses the request.
    Beast& beast(int id);
    std::map<int, int>& fodderIn(Site site);
    /// The id that the client gives the next animal.
    int lowestFreeId() const;
    /// Adds a newborn to the player's line. A full line refuses the request.
    void addFollower(Request& request, int breed);
    /// The building has been taken down. Its fodder and eggs are lost, and its animals follow from the next login.
    void forget(Site site);
};

// Item tags.
inline constexpr int kHenHouseTag = 8;
inline constexpr int kSiloTag = 9;
inline constexpr int kBarnTag = 16;
inline constexpr int kEggTag = 63;

}  // namespace server
