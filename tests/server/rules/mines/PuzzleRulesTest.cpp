/*
 * Pushing stones, turning on gears and opening doors with keys are tested on the mine's layers.
 * The tests lay out the cells they need with put, send a push or a gear request, and read back the
 * cells, the blocking of the map and the tally of deeds. Pushes and gears depend on the player's
 * own map, so the fixture starts on the first layer and tests move the player where another layer
 * is needed. A gear request sends no reply even when it works, so its outcome is read from the
 * refusals and the tally.
 */
#include "server/rules/belongings/Belongings.h"
#include "server/rules/mines/Mines.h"
#include "server/rules/progress/Records.h"
#include "server/rules/world/Buildings.h"
#include "tests/support/server/WorldTest.h"

namespace server {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// A player on the first layer, whose stones are moved about by each test.
class MinePuzzleRules : public WorldTest {
protected:
    static constexpr int kFirstLayer = 133, kFifthLayer = 137;
    static constexpr int kPushStone = 29031, kRock = 29011, kGear = 36509, kCopperKey = 57001;
    static constexpr Cell kArrival{3, 3};

    void SetUp() override {
        WorldTest::SetUp();
        goTo(kFirstLayer, kArrival);
    }

    /// Puts a standing rock or stone of that item on the cell, or clears it with 0.
    void put(Cell cell, int itemId, int mapId = kFirstLayer) {
        act([&](Request& request) {
            MineCell& mine = editMineCell(request, mapId, cell);
            // The whole cell is replaced, including any trap or lock it had. The item is stored as
            // its distance from kFirstRockItemId, and the rock id is made from the cell: (6, 5)
            // gives 900 + 6 * 20 + 5 = 1025. Two cells cannot share an id while rows stay below
            // 20.
            mine = itemId == 0 ? MineCell{}
                               : MineCell{.secondType = 1,
                                          .itemIndex = static_cast<std::uint16_t>(itemId - kFirstRockItemId),
                                          .hp = 9,
                                          .rockId = static_cast<std::uint16_t>(900 + cell.col * 20 + cell.row)};
        });
    }
    /// The item of what stands on the cell, 0 for nothing.
    int standing(Cell cell, int mapId = kFirstLayer) {
        int itemId = 0;
        act([&](Request& request) {
            const MineCell& mine = readMineCell(request, mapId, cell);
            // A broken rock's cell may still hold its old item, so the item counts only while the
            // rock stands.
            itemId = mine.standing() ? mine.itemId() : 0;
        });
        return itemId;
    }
    std::int64_t counted(Deed deed, int mapId) {
        std::int64_t count = 0;
        act([&](Request& request) { count = request.read<Tally>().count(deed, mapId); });
        return count;
    }
};

TEST_F(MinePuzzleRules, AStoneMovesOnlyIntoFreeFloor) {
    // A stone under the stairs, whose rock is broken, between two rocks and with free floor below it; and one in the
    // corner, with the cave's edge above it.
    put({6, 5}, kPushStone);
    put({5, 5}, kRock);
    put({7, 5}, kRock);
    put({6, 6}, 0);
    put({1, 1}, kPushStone);
    // Nothing stands on (6, 4) after this, so the refused push upwards shows that bare stairs do
    // not count as free floor.
    act([](Request& request) { editMineCell(request, kFirstLayer, {6, 4}).hp = 0; });

    // The first number is the direction: 0 is a row up, 1 a row down, and 2 and 3 are the two
    // sides. The other two numbers are the stone's cell.
    const std::string refused[] = {
        "0305 0,6,5",   // onto the stairs
        "0305 2,6,5",   // into a rock
        "0305 3,6,5",   // into a rock
        "0305 0,1,1",   // off the floor
        "0305 1,5,5",   // a rock is no stone
        "0305 0,3,6",   // nor is the chest
        "0305 1,6,6",   // nothing stands there
        "0305 1,25,5",  // off the layer
    };
    for (const std::string& push : refused) {
        EXPECT_THAT(ask(push), ElementsAre("0305 ERROR")) << push;
    }
    EXPECT_EQ(standing({6, 5}), kPushStone);
    EXPECT_EQ(standing({1, 1}), kPushStone);
    EXPECT_EQ(standing({5, 5}), kRock);

    // The reply names the map, the direction and the cell the stone left, not the one it reached.
    EXPECT_THAT(ask("0305 1,6,5"), ElementsAre("0305 133,1,6,5"));
    EXPECT_EQ(standing({6, 5}), 0);
    EXPECT_EQ(standing({6, 6}), kPushStone);
    EXPECT_EQ(blockAt({6, 6}, kFirstLayer).occupant, Occupant::Mine);
    EXPECT_EQ(blockAt({6, 5}, kFirstLayer).occupant, Occupant::None);
    EXPECT_FALSE(blockAt({6, 5}, kFirstLayer).blocked);

    goTo(kFarm, {54, 29});
    // The cell above the stone is free since the last push, so the same request would be possible
    // from inside the layer.
    EXPECT_THAT(ask("0305 0,6,6"), ElementsAre("0305 ERROR")) << "from outside the mines";
    EXPECT_EQ(standing({6, 6}), kPushStone);
}

TEST_F(MinePuzzleRules, TheFiveGoalsCountOnceAllHoldAStone) {
    // Four of the five goals are filled in advance. The fifth, (17, 6), is reached by pushing a
    // stone up column 17 twice, from row 8 to 7 and then to 6.
    for (const Cell goal : {Cell{13, 6}, Cell{14, 7}, Cell{15, 6}, Cell{16, 6}}) {
        put(goal, kPushStone);
    }
    put({17, 6}, 0);
    put({17, 7}, 0);
    put({17, 8}, kPushStone);
    EXPECT_THAT(ask("0305 0,17,8"), ElementsAre("0305 133,0,17,8"));
    EXPECT_EQ(counted(Deed::PushBoxToPosition, kFirstLayer), 0) << "(17, 6) is still empty";
    EXPECT_THAT(ask("0305 0,17,7"), ElementsAre("0305 133,0,17,7"));
    EXPECT_EQ(counted(Deed::PushBoxToPosition, kFirstLayer), 1);
}

TEST_F(MinePuzzleRules, AGearTurnsOnOnceAndIsListedWithItsLayer) {
    int gear = 0;
    act([&](Request& request) { gear = placeBuilding(request, kFifthLayer, kGear, {2, 10}); });
    // Doubled braces are how fmt writes a single one, so the expected text has plain JSON braces
    // around the gear's id.
    EXPECT_THAT(ask("0374 137"), ElementsAre(fmt::format(R"(0374 [{{"mapIndex":137,"open":false,"id":{}}}])", gear)));
    EXPECT_THAT(ask("0374 133"), ElementsAre("0374 []"));

    EXPECT_THAT(ask(fmt::format("0349 {}", gear)), IsEmpty()) << "not on its layer";
    goTo(kFifthLayer, kArrival);
    EXPECT_THAT(ask(fmt::format("0349 {}", gear + 1)), IsEmpty()) << "no such gear";
    EXPECT_EQ(local->refusals().size(), 2u);
    // Success is as silent as a refusal. The refusals stay at 2 until the next request, and the
    // tally rising to 1 shows that the gear turned on.
    EXPECT_THAT(ask(fmt::format("0349 {}", gear)), IsEmpty()) << "no reply";
    EXPECT_EQ(counted(Deed::OpenGear, kFifthLayer), 1);
    EXPECT_THAT(ask(fmt::format("0349 {}", gear)), IsEmpty());
    EXPECT_EQ(local->refusals().size(), 3u) << "on already";
    EXPECT_EQ(counted(Deed::OpenGear, kFifthLayer), 1);

    restart();
    EXPECT_THAT(ask("0374 137"), ElementsAre(fmt::format(R"(0374 [{{"mapIndex":137,"open":true,"id":{}}}])", gear)));
    // No frame at all, unlike a layer without gears, which answers with an empty list.
    EXPECT_THAT(ask("0374 132"), IsEmpty()) << "the hall has no puzzles";
}

TEST_F(MinePuzzleRules, ADoorRequestOffLayer30KeepsTheKey) {
    act([](Request& request) { give(request, kCopperKey, 1); });
    goTo(kFifthLayer, kArrival);
    int keySlot = 0;
    act([&](Request& request) {
        const Backpack& backpack = request.read<Backpack>();
        // The search has no upper bound and ends because the key was given above. The command
        // counts slots from 1, hence the + 1 when it is sent.
        while (!(backpack.at(keySlot) && backpack.at(keySlot)->itemId == kCopperKey)) {
            ++keySlot;
        }
    });
    EXPECT_THAT(ask(fmt::format("0360 1,{}", keySlot + 1)), ElementsAre("0360 ERROR"));
    EXPECT_EQ(inBackpack(kCopperKey), 1);
    EXPECT_THAT(ask("0375 137"), ElementsAre("0375 []"));
}

}  // namespace
}  // namespace server
