#pragma once

#include <map>
#include <string>
#include <vector>

#include "foundation/Common.h"

namespace kyv {

/// What each stunned animal can be exchanged for. Main thread.
class UnconsciousAnimalDataProvider {
public:
    static inline UnconsciousAnimalDataProvider* instance = nullptr;
    static void init();

    void addValuesData(int itemId, const std::vector<std::string>& values);

    /// Animal item id, then product item id, to amount.
    std::map<int, std::map<int, int>> exchangeTable;
};

}  // namespace kyv
