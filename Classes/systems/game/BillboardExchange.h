#pragma once

#include <vector>

namespace kyv {

/// One offer on the bulletin board.
struct BillboardExchange {
    struct Stack {
        int itemId = 0;
        int amount = 0;
    };
    struct Goods {
        int townExp = 0;
        int money = 0;
        int diamond = 0;
        std::vector<Stack> items;
    };

    int id = 0;
    Goods cost;
    Goods reward;
};

}  // namespace kyv
