/*
 * Reads a table's reward into a Reward and grants it in one go, once the backpack has room.
 */
#include "server/rules/progress/Payout.h"

#include "server/rules/belongings/Belongings.h"

namespace server {

void payOut(Request& request, const Json& row) {
    // A goal without a reward pays nothing and needs no room.
    if (row.size() == 0) {
        return;
    }
    Reward reward{.copper = row["rewardMoney"].asInt(),
                  .townExp = row["rewardExp"].asInt(),
                  .jade = row["rewardDiamond"].asInt()};
    for (const Json& item : row["rewardItems"].items()) {
        reward.items.emplace_back(item["itemId"].asInt(), item["amount"].asInt());
    }

    const Backpack& backpack = request.read<Backpack>();
    int freeSlots = 0;
    for (int slot = 0; slot < backpack.size(); ++slot) {
        freeSlots += backpack.at(slot) ? 0 : 1;
    }
    // Each item needs a free slot of its own, even if it could join a stack: three items with two
    // free slots are refused.
    require(freeSlots >= std::ssize(reward.items), "no room for the reward");
    grant(request, reward);
}

}  // namespace server
