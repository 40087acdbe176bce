#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "systems/items/Item.h"

namespace kyv {

struct CraftRecipe {
    /// The `type` of a recipe that upgrades the one building in `require_id`.
    static constexpr int kUpgradeType = 9;

    struct AmountLimit {
        int townLevel = 0;
        int maxCount = 0;
    };

    /// Whether the worker's build ability counts, rather than its craft ability.
    bool isBuilding() const { return type == 3 || type == kUpgradeType || type == 10; }

    bool unlocked = false;
    int id = 0;
    int type = 0;
    int subtype = 0;
    std::string name;
    std::string description;
    /// The materials and the time, as one line.
    std::string summary;
    /// The item ids of the buildings where it is made; empty when it needs none.
    std::vector<int> require_id;

    // For one unit.
    Item product;
    int money = 0;
    /// Amounts by item id.
    std::map<int, int> materials;
    int expchr = 0;
    int exptown = 0;
    /// Milliseconds.
    std::int64_t time = 0;

    int madeCount = 0;
    std::vector<AmountLimit> amountLimitList;
    int beautyLimit = 0;
    int blueprintItemId = 0;
};

}  // namespace kyv
