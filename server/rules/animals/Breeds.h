#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "server/core/Tables.h"

namespace server {

/// One kind of farm animal with the product that it gives. Times are in milliseconds of being fed.
struct Breed {
    enum class Category { Poultry = 1, Livestock = 2 };
    struct Product {
        int id = 0;
        std::int64_t cycle = 0;
        int most = 0;
        bool isAnimal = false;
        /// An item, or a breed.
        int yields = 0;
    };

    Category category = Category::Poultry;
    int price = 0;
    int level = 0;
    int hp = 0;
    /// In order of preference.
    std::vector<int> fodder;
    /// What it leaves when it is knocked out: item ids and amounts.
    std::vector<std::pair<int, int>> drops;
    std::int64_t grownAfter = 0;
    Product product;
};

/// The animal tables. Get it with `tables.get<Breeds>()`.
class Breeds {
public:
    explicit Breeds(const Tables& tables);

    /// An unknown id refuses the request.
    const Breed& of(int id) const;
    /// What the animals of that category eat; without one, what any animal eats.
    std::set<int> fodderOf(std::optional<Breed::Category> category = {}) const;

private:
    std::map<int, Breed> breeds_;
};

}  // namespace server
