#pragma once

#include <map>
#include <string>
#include <vector>

#include "foundation/ItemType.h"

namespace kyv {

/// How a seed, a sapling or a flower seed grows, from the item's values. Times are in ms.
struct CropData {
    int itemId = 0;
    bool regrows = false;
    std::vector<int> seasons;
    std::map<int, std::vector<int>> yields;  ///< Season to item ids.
    int matureTime = 0;
    int regrowTime = 0;  ///< For a fruit tree, the time for one batch of fruit.
    int harvestExp = 0;
    bool flag = false;
    int stageCount = 0;
    std::vector<int> thresholds;  ///< Entry i is the growth at which stage i is left.
    int beauty = 0;               ///< Flowers only, like the next.
    std::vector<int> flowerList;
};

/// Multiplies each time by `factor`, dropping fractions.
inline void scaleTimes(std::vector<int>& times, double factor) {
    for (int& time : times) {
        time = static_cast<int>(time * factor);
    }
}

}  // namespace kyv
