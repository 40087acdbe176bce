#pragma once

#include <vector>

namespace kyv {

/// What an NPC or a card gives once its favour has reached `approve`.
struct NpcGift {
    int approve = 0;
    std::vector<int> itemIds;
    std::vector<int> amounts;
};

}  // namespace kyv
