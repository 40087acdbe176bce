/*
 * Lighting wall lamps with a fire starter is tested through the 0298 command, and the 0303 command
 * lists which lamps of a map are lit. The fixture places two lamps on the farm, keeps their ids
 * and the slots of two tools, and stands the player near both. A refused attempt sends no frame,
 * so the tests tell it from success by the list of refusals and by the tally of lit lamps.
 */
#include "server/rules/belongings/Belongings.h"
#include "server/rules/progress/Records.h"
#include "server/rules/world/World.h"
#include "tests/support/server/WorldTest.h"

namespace server {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr int kWallLamp = 38037;
constexpr int kFireStarter = 68001;
constexpr int kHoe = 2001;
constexpr Cell kLampCell{12, 20};
constexpr Cell kOtherLampCell{14, 20};

/// Two lamps on the walls of the farm, and a fire starter in the backpack.
class LampRules : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        act([this](Request& request) {
            MapState& farm = editMap(request, kFarm);
            lamp = addThing(farm.pictures, Fixture{.itemId = kWallLamp, .cell = kLampCell, .locked = true});
            otherLamp = addThing(farm.pictures, Fixture{.itemId = kWallLamp, .cell = kOtherLampCell, .locked = true});
            give(request, kFireStarter, 1);
            give(request, kHoe, 1);
            const Backpack& backpack = request.read<Backpack>();
            for (int slot = 0; slot < backpack.size(); ++slot) {
                const Stack* stack = backpack.at(slot);
                // The command counts slots from 1 and the backpack from 0, so a starter in slot 4
                // is kept as 5. Other slots leave the value as it was.
                fireSlot = stack && stack->itemId == kFireStarter ? slot + 1 : fireSlot;
                hoeSlot = stack && stack->itemId == kHoe ? slot + 1 : hoeSlot;
            }
        });
        // One row below the first lamp and two columns from the second, so both can be lit without
        // moving.
        goTo(kFarm, {12, 21});
    }

    Frames light(int slot, Cell cell) { return ask(fmt::format("0298 {},{},{}", slot, cell.col, cell.row)); }
    std::int64_t counted() {
        std::int64_t count = 0;
        act([&](Request& request) { count = request.read<Tally>().count(Deed::LightTheLamp, kFarm); });
        return count;
    }

    int lamp = 0;
    int otherLamp = 0;
    int fireSlot = 0;
    int hoeSlot = 0;
};

TEST_F(LampRules, ALampIsLitOnceWithAFireStarterAndStaysLit) {
    EXPECT_THAT(ask("0303 5"), ElementsAre("0303 5*[]"));
    EXPECT_THAT(light(fireSlot, kLampCell), ElementsAre(fmt::format("0298 5,{}", lamp)));
    EXPECT_EQ(counted(), 1);
    EXPECT_THAT(ask("0303 5"), ElementsAre(fmt::format("0303 5*[{}]", lamp)));

    // Again, with another tool, off the lamps, or with an empty slot: nothing, and nothing counted.
    for (const auto& [slot, cell] : {std::pair(fireSlot, kLampCell), std::pair(hoeSlot, kOtherLampCell),
                                     std::pair(fireSlot, Cell{13, 20}), std::pair(119, kOtherLampCell)}) {
        EXPECT_THAT(light(slot, cell), IsEmpty()) << slot << ' ' << cell.col;
    }
    // One refusal for each of the four attempts above, which shows that they were turned down and
    // not silently accepted.
    EXPECT_EQ(local->refusals().size(), 4);
    EXPECT_EQ(counted(), 1);

    EXPECT_THAT(light(fireSlot, kOtherLampCell), ElementsAre(fmt::format("0298 5,{}", otherLamp)));
    restart();
    // Both ids come back after the restart, in the order in which the lamps were lit and placed.
    EXPECT_THAT(ask("0303 5"), ElementsAre(fmt::format("0303 5*[{},{}]", lamp, otherLamp)));
    EXPECT_EQ(counted(), 2);
}

// The answer is an empty object here, whereas a map whose lamps are all unlit answers with an
// empty list.
TEST_F(LampRules, AMapWithoutLampsHasNoList) { EXPECT_THAT(ask("0303 101"), ElementsAre("0303 101*{}")); }

TEST_F(LampRules, ALampElsewhereIsNotOneOfThePlayersMap) {
    goTo(kHome, {3, 3});
    // The cell is the first lamp's, but the player now stands on another map, and the farm's list
    // below stays empty.
    EXPECT_THAT(light(fireSlot, kLampCell), IsEmpty());
    EXPECT_EQ(local->refusals().size(), 1);
    EXPECT_THAT(ask("0303 5"), ElementsAre("0303 5*[]"));
}

}  // namespace
}  // namespace server
