#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kyv {

/// The sets of the codex.
enum class CollectionType : int { Item = 0, Npc = 1, Card = 2, Pet = 3, Animal = 4, WildAnimal = 5 };

/// The pages of the codex.
enum class CollectionChildType : int {
    Card = 0,
    Resident = 1,
    Food = 2,
    Building = 3,
    Livestock = 5,
    Pet = 6,
    Plant = 7,
    Fish = 8,
    Ore = 9,
    Product = 10,
    Clothes = 12,
};

/// What the id in a source map names.
enum class CollectionSourceType : int { Recipe = 0, Seed = 1, Rock = 2, Npc = 3, MiningPlace = 6 };

/// Pays once for a set of collected things.
struct CollectionMission {
    int missionId = 0;
    CollectionType type = CollectionType::Item;
    /// Ids with their counts.
    std::vector<std::pair<int, int>> require;
    CollectionChildType displayGroup = CollectionChildType::Card;
};

/// Pays once for a number of one item.
struct CollectionSingleMission {
    int id = 0;
    int type = 0;
    int itemId = 0;
    int count = 0;
};

/// Where a collectable comes from.
struct CollectionSource {
    int id = 0;
    int type = 0;
    CollectionChildType childType = CollectionChildType::Card;
    std::map<CollectionSourceType, int> sourceMap;
    std::string desStr;
};

/// A place where an item can be found.
struct NavigatableItemData {
    int mapId = 0;
    int mapX = 0;
    int mapY = 0;
    std::string description;
};

}  // namespace kyv
