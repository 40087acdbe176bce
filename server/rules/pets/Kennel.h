#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "server/core/Tables.h"
#include "server/rules/belongings/Roster.h"

namespace server {

/// One kind of pet, from the pet table. Get them with `tables.get<PetKinds>()`.
struct PetKind {
    int id = 0;
    /// 1 a cat, 2 a dog: it lives in a house of its own type.
    int type = 0;
    std::string name;
    int price = 0;
    int level = 0;
    int satietyPerHour = 0;
    int favourPerHour = 0;
    int favourPerStroke = 0;
    /// What it eats, by item id.
    std::vector<int> food;
};

class PetKinds {
public:
    explicit PetKinds(const Tables& tables);

    /// An unknown id refuses the request.
    const PetKind& of(int id) const;
    const PetKind* find(int id) const;

private:
    std::map<int, PetKind> kinds_;
};

/// A pet of the player's. Its satiety and favour fall by the hour; in its house it eats from the trough first.
struct Pet {
    static constexpr int kMost = 100;
    static constexpr std::int64_t kHour = 3'600'000;

    int id = 0;
    int kind = 0;
    std::string name;
    int satiety = kMost;
    int favour = 0;
    /// Without one it follows the player.
    std::optional<Site> house{};
    /// The hours before this are counted.
    std::int64_t countedUntil = 0;

    void fields(auto& field) {
        field("id", id)("kind", kind)("name", name)("satiety", satiety)("favour", favour)("house", house);
        field("countedUntil", countedUntil);
    }
};

/// The player's pets and the food in their houses' troughs.
struct Kennel {
    static constexpr std::string_view kSection = "kennel";
    static constexpr int kMostFollowers = 3;

    /// In the order in which they were bought.
    std::vector<Pet> pets;
    /// Food units in a house's trough.
    std::vector<std::pair<Site, int>> troughs;

    void fields(auto& field) { field("pets", pets)("troughs", troughs); }

    /// An unknown id refuses the request.
    Pet& pet(int id);
    Pet* livingIn(Site house);
    int& troughOf(Site house);
    int lowestFreeId() const;
    /// Brings every pet's satiety, favour and trough up to now.
    void passTime(Request& request);
    /// The house has been taken down: its pet follows the player again and its trough is lost.
    void forget(Site house);
};

// Item tags.
inline constexpr int kCatHouseTag = 13;
inline constexpr int kDogHouseTag = 14;

}  // namespace server
