/*
 * Breaking rocks with a pickaxe, springing the traps under them and opening chests are tested on
 * the first mine layer. A blow is sent with use, and the frames that come back are searched for
 * the rock's result and for the items dropped. The fixture sets the card's stamina to 100, so the
 * price of blows and traps can be read as a plain difference. Cells are copied out through cellAt,
 * and a copy taken before a blow keeps the old values for comparison.
 */
#include "server/rules/belongings/Roster.h"
#include "server/rules/mines/Mines.h"
#include "tests/support/server/WorldTest.h"

namespace server {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

constexpr int kFirstLayer = 133;
constexpr int kOldPickaxe = 1001;
constexpr int kIronPickaxe = 1003;
constexpr Cell kArrival{3, 3}, kStairs{6, 4}, kChest{3, 6}, kPushStone{11, 5};
constexpr Cell kTrapOne{4, 9}, kTrapThree{8, 9};

/// A player who has come down to the first layer, with a card of the given stamina.
class MineRocks : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        goTo(kFirstLayer, kArrival);
        setStamina(100);
    }

    void setStamina(int stamina) {
        act([stamina](Request& request) { request.edit<Roster>().current().stamina = stamina; });
    }
    int stamina() {
        int left = 0;
        act([&](Request& request) { left = request.edit<Roster>().current().stamina; });
        return left;
    }
    MineCell cellAt(Cell cell) {
        MineCell found;
        act([&](Request& request) { found = readMineCell(request, kFirstLayer, cell); });
        return found;
    }
    /// The rock result that a blow at the cell leaves, or the refusal.
    static std::string resultOf(const Frames& frames) {
        // The first matching frame wins. A chest's own 0304 answer matches too, so it hides a 0287
        // frame that comes after it.
        for (const std::string& frame : frames) {
            if (frame.starts_with("0287 ") || frame == "0003 ERROR" || frame.starts_with("0304 ")) {
                return frame;
            }
        }
        return "";
    }
    static bool drops(const Frames& frames, int itemId, int amount) {
        // All three parts have to be in the same frame, and a drop on another map than 133 does
        // not count.
        return std::ranges::any_of(frames, [&](const std::string& frame) {
            return frame.starts_with("0031 133,") &&
                   frame.find(fmt::format("\"itemId\":{},\"amount\":{}", itemId, amount)) != std::string::npos &&
                   frame.find("\"autoPickUp\":true") != std::string::npos;
        });
    }
};

TEST_F(MineRocks, ABlowTakesThePickaxesPowerAndTheLastLeavesTheRocksYieldAndTheStairs) {
    // The results below count down from this value: the third number is the hp left, 2 - 1 = 1 and
    // then 0. A blow costs 2 stamina, so 100 becomes 98.
    ASSERT_EQ(cellAt(kStairs).hp, 2);
    EXPECT_EQ(resultOf(use(kOldPickaxe, kStairs)), "0287 6,4,1,1,1,0,133,0,0");
    EXPECT_EQ(stamina(), 98);
    const Frames last = use(kOldPickaxe, kStairs);
    EXPECT_EQ(resultOf(last), "0287 6,4,0,0,0,0,133,0,1");
    EXPECT_TRUE(drops(last, 12002, 2)) << "the cave rock's stone";
    EXPECT_FALSE(cellAt(kStairs).standing());
    EXPECT_EQ(blockAt(kStairs, kFirstLayer).occupant, Occupant::None);
    EXPECT_EQ(resultOf(use(kOldPickaxe, kStairs)), "0003 ERROR") << "nothing is left to break";
}

TEST_F(MineRocks, AStoneOrARockAsHardAsThePickaxeTakesNoBlow) {
    // Hardness 1 is enough to stop the old pickaxe, while the iron one breaks the same chest in
    // one blow.
    act([](Request& request) { editMineCell(request, kFirstLayer, kChest).hardness = 1; });
    const MineCell before = cellAt(kChest);
    EXPECT_EQ(resultOf(use(kOldPickaxe, kChest)), "0003 ERROR");
    EXPECT_EQ(cellAt(kChest).hp, before.hp);
    EXPECT_EQ(resultOf(use(kOldPickaxe, kPushStone)), "0003 ERROR") << "stones are pushed";
    EXPECT_EQ(stamina(), 100);
    EXPECT_THAT(resultOf(use(kIronPickaxe, kChest)), HasSubstr("0287 3,6,0,0,0,0,133,"))
        << "a chest breaks like a rock";
}

TEST_F(MineRocks, ATrapUnderABrokenRockCostsTheCardWhatTheClientTakes) {
    struct Case {
        Cell cell;
        int stamina;
        int left;
    };
    // The blow is paid first, then the trap, and a card too tired for the trap pays only the blow.
    for (const auto [cell, before, left] : {Case{kTrapThree, 40, 26}, Case{kTrapOne, 11, 9}}) {
        setStamina(before);
        // The loop relies on the iron pickaxe being able to break these rocks, since a refused
        // blow would leave the cell standing.
        while (cellAt(cell).standing()) {
            use(kIronPickaxe, cell);
        }
        EXPECT_EQ(stamina(), left) << cell.col;
        EXPECT_EQ(cellAt(cell).trapType, 0) << "a sprung trap is spent";
    }
}

TEST_F(MineRocks, AChestOpensOnceOnThePlayersOwnMapAndGivesItsLoot) {
    EXPECT_THAT(ask("0304 134,3,6"), ElementsAre("0304 ERROR")) << "another map";
    EXPECT_THAT(ask("0304 133,30,6"), ElementsAre("0304 ERROR")) << "outside the grid";
    EXPECT_THAT(ask("0304 133,4,9"), ElementsAre("0304 ERROR")) << "a rock, not a chest";
    const Frames opened = ask("0304 133,3,6");
    // An assertion that ends the test, because front() and begin() + 1 below need at least one
    // frame.
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.front(), "0304 OK");
    EXPECT_TRUE(drops(opened, 12007, 2));
    // The first frame is left out, since resultOf would otherwise return the chest's 0304 OK
    // instead of the rock's result.
    EXPECT_EQ(resultOf({opened.begin() + 1, opened.end()}), "0287 3,6,0,0,0,0,133,0,0");
    EXPECT_EQ(stamina(), 100);
    EXPECT_THAT(ask("0304 133,3,6"), ElementsAre("0304 ERROR")) << "opened already";
}

}  // namespace
}  // namespace server
