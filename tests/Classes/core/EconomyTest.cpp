/*
 * Checks the arithmetic and limits of town experience, money and billboard exchanges. Each test
 * sets the balances it needs on a game with sample data, makes the change, then compares balances,
 * toasts, messages and the flag for a pending town check. A refused change must leave the balance
 * as it was.
 */
#include "foundation/Tables.h"
#include "systems/items/Backpack.h"
#include "systems/items/ItemProvider.h"
#include "tests/support/game/ModelTest.h"

namespace kyv {
namespace {

using testing::Contains;
using testing::ElementsAre;

struct Economy : test::ModelTest {
    Economy() { loadSampleData(); }
};

constexpr int kWood = 12006;
constexpr int kStone = 12007;

TEST_F(Economy, ExperienceClimbsSeveralLevelsAndStopsAtTheTop) {
    townLevelSplit = {100, 200, 300};
    game().townExp = 50;
    game().addTownExp(400, false);
    // 50 + 400 = 450; the first two levels take 100 and 200, which leaves 150 on level 3.
    EXPECT_EQ(std::pair(game().townLevel, game().townExp), std::pair(3, 150));
    EXPECT_FALSE(game().townCheckPending);

    // At the top level experience stops at the last threshold, 300, and even the largest int must
    // not overflow on the way.
    game().addTownExp(std::numeric_limits<int>::max(), true);
    EXPECT_EQ(std::pair(game().townLevel, game().townExp), std::pair(3, 300));
    EXPECT_TRUE(game().isMaxTownLvl());
    EXPECT_TRUE(game().townCheckPending);
}

TEST_F(Economy, TheMoneyCap) {
    const struct {
        int before;
        int amount;
        bool checkCap;
        int after;
    } cases[] = {
        {1'499'900, 99, true, 1'499'999},   {1'499'900, 100, true, 1'499'900},
        {1'499'900, 500, false, 1'500'400}, {1'500'000, 1, false, 1'500'000},
        {1'500'400, -200, true, 1'500'200}, {1, std::numeric_limits<int>::max(), true, 1},
    };
    for (const auto& [before, amount, checkCap, after] : cases) {
        SCOPED_TRACE(amount);
        game().setMoney(before);
        const bool refused = after == before;
        // addMoney returns true when it refuses.
        EXPECT_EQ(game().addMoney(amount, checkCap, true), refused);
        EXPECT_EQ(game().getMoney(), after);
        EXPECT_EQ(takeToasts().size(), refused ? 1u : 0u);
        // Reads the flag and clears it, so that one case cannot pass on its result to the next.
        EXPECT_EQ(std::exchange(game().townCheckPending, false), !refused);
    }
    game().setMoney(1'499'900);
    EXPECT_FALSE(game().checkAddMoneyLimit(100));
    // Reaching exactly 1'500'000 is within this limit, unlike in addMoney with its check on.
    EXPECT_TRUE(game().checkAddMoneyLimit(101));
    EXPECT_THAT(takeToasts(), ElementsAre("铜钱已达到当前等级的上限，请提升等级。"));
}

TEST_F(Economy, AnExchangeIsPaidInSlotOrderOrNotAtAll) {
    Backpack& backpack = *Backpack::instance;
    backpack.exchange(2, ItemProvider::instance->spawnItemWithAmount(kWood, 3));
    backpack.exchange(5, ItemProvider::instance->spawnItemWithAmount(kWood, 4));
    game().setMoney(100);
    const BillboardExchange::Goods reward{.townExp = 5000, .diamond = 2, .items = {{kStone, 1}}};
    game().addBillboardExchange({1, {.money = 101}, reward});
    // Each 4 alone could be paid from the 7 in the backpack, but both together need 8, so repeated
    // items must be added up before anything is taken.
    game().addBillboardExchange({2, {.items = {{kWood, 4}, {kWood, 4}}}, reward});
    game().addBillboardExchange({3, {.money = 30, .items = {{kWood, 5}}}, reward});

    // 1 lacks one coin, 2 lacks one piece of wood, and 4 was never added.
    for (const int refused : {1, 2, 4}) {
        EXPECT_FALSE(game().exchangeBillboardItem(refused));
    }
    EXPECT_THAT(sent(), ElementsAre());

    ASSERT_TRUE(game().exchangeBillboardItem(3));
    EXPECT_EQ(backpack.at(2), nullptr);
    // The 5 pieces come from slot 2 first, which empties it, and the other 2 from slot 5, where 2
    // of 4 remain.
    EXPECT_EQ(backpack.at(5)->amount, 2);
    // Money, diamonds and experience change at once, but the reward's item is not put into the
    // backpack by this call.
    EXPECT_EQ(backpack.getItemAmountByItemId(kStone), 0);
    EXPECT_EQ(std::tuple(game().money, game().diamond, game().townExp, game().townLevel), std::tuple(70, 2, 5000, 1));
    EXPECT_THAT(sent(), Contains("0086 3"));
    EXPECT_FALSE(game().exchangeBillboardItem(3));
}

}  // namespace
}  // namespace kyv
