/*
 * Plays work on the farm and checks the answers, the backpack and the map after it: planting and
 * harvesting, striking wild things, placing things and digging them up, and putting up buildings.
 * A typical step uses an item on a cell, moves the clock forward and reads the result back. Time
 * is driven by the tests, so growth can be checked to the second. Steps within a test depend on
 * those before them, since each leaves its mark on the cell, the backpack or the ids in use.
 */
#include "engine/core/Clock.h"
#include "server/rules/belongings/Premises.h"
#include "server/rules/weather/Climate.h"
#include "server/rules/world/Buildings.h"
#include "server/rules/world/Plants.h"
#include "tests/support/server/WorldTest.h"

namespace server {
namespace {

using namespace std::chrono_literals;
using engine::Clock;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

constexpr int kPickaxe = 1001, kHoe = 2001, kAxe = 3001, kCan = 4001, kSickle = 7001, kShovel = 13001;
constexpr int kCarrotSeed = 8006, kStrawberrySeed = 8002, kFertiliser = 47001, kHenHouse = 22002;
constexpr Cell kField{57, 17};
// Matches an answer of exactly one frame, so it also shows that nothing else was sent along with
// the refusal.
const auto kRefused = ElementsAre("0003 ERROR");

class Fieldwork : public WorldTest {
protected:
    // Finds the crop on map 5 by the id of the block at the cell. The result is -1 when no crop
    // has that id, as after a harvest that clears the field.
    int stageOfCrop(Cell cell = kField) {
        const Json crops = get("0029 5");
        const auto crop =
            std::ranges::find(crops.items(), blockAt(cell).id, [](const Json& c) { return c["id"].asInt(); });
        return crop == crops.items().end() ? -1 : (*crop)["currentStageIndex"].asInt();
    }

    /// Picks up all that lies on the map, and gives it as "item x amount".
    std::string gather(int mapId = kFarm) {
        std::vector<std::string> texts;
        const Json drops = get(fmt::format("0030 {}", mapId));
        for (const Json& drop : drops.items()) {
            texts.push_back(fmt::format("{}x{}", drop["item"]["itemId"].asInt(), drop["item"]["amount"].asInt()));
            ask(fmt::format("0004 {}", drop["id"].asInt()));
        }
        return fmt::format("{}", fmt::join(texts, " "));
    }

    /// Strikes until the server answers, and gives the number of blows and its first word.
    std::string strike(int tool, Cell cell) {
        // A blow without an answer means that the thing still stands. After 19 silent blows the
        // result is empty, which fails the caller's comparison instead of looping for ever.
        for (int blows = 1; blows < 20; ++blows) {
            if (const Frames answers = use(tool, cell); !answers.empty()) {
                return fmt::format("{}: {}", blows, answers.front());
            }
        }
        return "";
    }
};

TEST_F(Fieldwork, ACropGrowsOneStageForEachWatering) {
    EXPECT_THAT(use(kCarrotSeed, kField), kRefused);
    use(kHoe, kField);
    EXPECT_THAT(use(8007, kField), kRefused) << "pumpkins are for autumn";
    EXPECT_THAT(use(kCarrotSeed, kField), Contains("0249 5,57,17,7,8006"));
    // Without water even ten minutes bring no growth.
    Clock::advance(10min);
    EXPECT_EQ(stageOfCrop(), 0);

    EXPECT_THAT(use(kCan, kField, Facing::Right), Contains("0248 5,57,17,4001,3,2,29"));
    Clock::advance(14s);
    EXPECT_EQ(stageOfCrop(), 0);
    // Restarts while the first stage is growing, so the planting and the watering have to survive
    // it. The ten minutes that follow still bring one stage, because there was one watering.
    restart();
    Clock::advance(10min);
    EXPECT_EQ(stageOfCrop(), 1);
    use(kCan, kField);
    Clock::advance(20s);
    use(kCan, kField);
    // The last stage takes 25 seconds from its watering: the harvest is refused after 24 and
    // succeeds one second later.
    Clock::advance(24s);
    EXPECT_THAT(ask("0007 57,17"), ElementsAre("0007 ERROR"));
    Clock::advance(1s);
    EXPECT_THAT(ask("0007 57,17"), Contains(R"(0007 57,17,[{"itemId":10005,"amount":1,"quality":1}])"));
    EXPECT_EQ(inBackpack(10005), 1);
    EXPECT_EQ(blockAt(kField).occupant, Occupant::Farmland);
    EXPECT_EQ(stageOfCrop(), -1);
    EXPECT_THAT(ask("0103 "), ElementsAre("0103 1"));
}

TEST_F(Fieldwork, ACropThatBearsAgainStepsBackAndAFullBackpackLeavesItRipe) {
    use(kHoe, kField);
    use(kStrawberrySeed, kField);
    // The fertiliser ripens the crop at once: stage 4 is reached with no watering or waiting in
    // between.
    use(kFertiliser, kField);
    // The aim is a full backpack and not that all 3,960 pieces find room, so the result is dropped
    // on purpose.
    act([](Request& request) { std::ignore = give(request, 12002, 99 * 40); });
    EXPECT_THAT(ask("0007 57,17"), ElementsAre("0007 ERROR"));
    EXPECT_EQ(stageOfCrop(), 4);

    act([](Request& request) { request.edit<Backpack>().take(12002, 99); });
    ask("0007 57,17");
    // The harvest takes the plant from stage 4 back to 3 and keeps it in the ground, so a single
    // watering makes it ripe again.
    EXPECT_EQ(stageOfCrop(), 3);
    use(kCan, kField);
    Clock::advance(60s);
    EXPECT_EQ(stageOfCrop(), 4);
}

TEST_F(Fieldwork, RainAndAWaterWheelWaterEveryStage) {
    // This cell is within reach of the wheel built below, while kField is not and serves as the
    // comparison.
    constexpr Cell kNearWheel{53, 17};
    for (const Cell cell : {kField, kNearWheel}) {
        use(kHoe, cell);
        use(kCarrotSeed, cell);
    }
    Clock::advance(1h);
    EXPECT_THAT(use(22006, {57, 20}), kRefused) << "not on dry land";
    use(kShovel, {49, 18});
    EXPECT_THAT(use(22006, {48, 19}), Contains(StartsWith("0039 ")));
    EXPECT_EQ(stageOfCrop(kNearWheel), 0) << "the hour before it stood does not count";
    // With water always at hand the three stages follow one another within 60 seconds. The crop
    // out of reach stays at 0.
    Clock::advance(60s);
    EXPECT_EQ(stageOfCrop(kNearWheel), 3);
    EXPECT_EQ(stageOfCrop(), 0);

    std::int64_t rain = Clock::millis();
    act([&](Request& request) {
        // Steps from one change of the weather to the next until it rains, so the test does not
        // depend on when the climate brings rain.
        for (const Climate& climate = request.read<Climate>(); !climate.rainsAt(rain);) {
            rain = climate.nextChange(rain);
        }
    });
    // Goes to the start of the rain and 40 seconds into it, enough for two stages; 20 more
    // complete the third, the same 60 seconds as at the wheel.
    Clock::advance(std::chrono::milliseconds(rain - Clock::millis()) + 40s);
    EXPECT_EQ(stageOfCrop(), 2);
    Clock::advance(20s);
    EXPECT_EQ(stageOfCrop(), 3);
}

TEST_F(Fieldwork, AFruitTreeGathersAtMostFiveBatches) {
    EXPECT_THAT(use(9001, {55, 15}), kRefused) << "beside the chest";
    use(9001, kField);
    Clock::advance(230s);
    EXPECT_THAT(ask("0007 57,17"), ElementsAre("0007 ERROR"));
    Clock::advance(1h);
    ask("0007 57,17");
    // The hour would have been long enough for more, but gathering stops at five. Once the tree is
    // emptied it starts again, and 130 seconds bring the two that make seven.
    EXPECT_EQ(inBackpack(11002), 5);
    Clock::advance(130s);
    ask("0007 57,17");
    EXPECT_EQ(inBackpack(11002), 7);
}

TEST_F(Fieldwork, WildThingsGiveWayAfterTheirHitPoints) {
    constexpr Cell kMaple{55, 22}, kRock{53, 20}, kGrass{53, 18};
    const auto idAt = [&](Cell cell) { return blockAt(cell).id; };
    std::string expected = fmt::format("4: 0240 5,{},0,10001", idAt(kMaple));
    EXPECT_EQ(strike(kAxe, kMaple), expected);
    // The felled tree leaves something on its cell that takes two more blows. After that the cell
    // is empty and the first blow is refused.
    EXPECT_EQ(strike(kAxe, kMaple), "2: 0247 5,1,0,10001");
    EXPECT_EQ(strike(kAxe, kMaple), "1: 0003 ERROR");
    expected = fmt::format(": 0241 8,5,{},10001", idAt(kRock));
    EXPECT_THAT(strike(kPickaxe, kRock), HasSubstr(expected));
    expected = fmt::format("1: 0241 6,5,{},10001", idAt(kGrass));
    EXPECT_EQ(strike(kSickle, kGrass), expected);
    // Some amounts vary, so the pattern fixes the items, their order and the amounts that do not.
    EXPECT_THAT(gather(), testing::MatchesRegex("12001x[0-9]+ 12001x2 12002x[0-9]+ 12010x1"));

    // The thing covers two by two cells from kField. The strikes go to its opposite corner, one
    // column right and one row up, and must still find it; the first pickaxe is refused and 1002
    // breaks it.
    act([](Request& request) { addThing(editMap(request, kFarm).resources, {29003, kField, 2, 2, 8}); });
    EXPECT_EQ(strike(kPickaxe, {58, 16}), "1: 0003 ERROR");
    EXPECT_THAT(strike(1002, {58, 16}), StartsWith("4: 0241 8,"));
}

TEST_F(Fieldwork, WhatIsPlacedCanBeDugUpAgainWithItsBeauty) {
    struct Case {
        int mapId;
        Cell cell;
        int itemId;
        int beauty;
    };
    // A beauty of -1 stands for the value in the catalogue, which the loop looks up before it uses
    // the case.
    const Case cases[] = {
        {kFarm, kField, 26002, -1}, {kFarm, kField, 23001, 1}, {kFarm, kField, 25001, 0}, {kFarm, kField, 35001, 0},
        {kFarm, kField, 58001, 2},  {kFarm, kField, 61001, 0}, {kHome, {3, 9}, 55001, 3}, {kHome, {3, 9}, 36003, -1},
    };
    // Each case is bound by copy, so gain can be overwritten although the table is const.
    for (auto [mapId, cell, itemId, gain] : cases) {
        SCOPED_TRACE(itemId);
        act([&](Request& request) { gain = gain < 0 ? catalogueOf(request).item(itemId).value(0) : gain; });
        goTo(mapId, cell);
        const int had = inBackpack(itemId);
        use(itemId, cell);
        EXPECT_EQ(inBackpack(itemId), had);
        EXPECT_EQ(beauty(), 50 + gain);
        EXPECT_THAT(use(itemId, cell), kRefused);
        EXPECT_THAT(use(kShovel, cell),
                    Contains(fmt::format("0245 10001,13001,{},{},0,{}", cell.col, cell.row, mapId)));
        // Back at 50, and gather then clears the map, so the next case starts from the same state
        // on the same cell.
        EXPECT_EQ(beauty(), 50);
        EXPECT_EQ(gather(mapId), fmt::format("{}x1", itemId));
    }
    EXPECT_THAT(use(22004, {3, 9}), kRefused) << "a well indoors";
    EXPECT_THAT(use(kShovel, {0, 5}), kRefused) << "the home's wall";
}

TEST_F(Fieldwork, TheShovelLeavesSceneryAndFilledChests) {
    EXPECT_THAT(use(kShovel, {48, 14}), kRefused) << "the home";
    EXPECT_THAT(use(kShovel, {48, 15}), kRefused) << "the mailbox";
    // Puts something into the chest, and 0160 takes it out again below. The shovel is refused with
    // a message in between and works once the chest is empty.
    ask("0159 7,1,1,3");
    EXPECT_THAT(use(kShovel, {54, 14}), ElementsAre(StartsWith("0198 ")));
    ask("0160 1,1,7,3");
    EXPECT_THAT(use(kShovel, {54, 14}), Contains("0172 []"));
}

TEST_F(Fieldwork, ABuildingGetsTheIdsThatTheClientWillChoose) {
    // The stairs of the mines count from 1001, apart from the doors.
    const int portals = static_cast<int>(
        std::ranges::count_if(get("0069 ").items(), [](const Json& portal) { return portal["id"].asInt() < 1001; }));
    // Remembered before the building is dug up, since the hen house must be given this id again.
    const int freed = blockAt({47, 14}).id;
    use(kShovel, {47, 14});

    // Facing down, the three rows stretch away from the player; the door is in the bottom row, which is sent last.
    EXPECT_THAT(use(kHenHouse, kField, Facing::Down),
                Contains(R"(0039 {"typeId":22002,"mapPosition":{"x":57,"y":19},"width":4,"height":3,)"
                         R"("data":"oKCgoKCgoKCgQKCg","ownerId":10001,"mapIndex":5,"portalId":-1})"));
    EXPECT_EQ(blockAt({57, 19}).id, freed);
    EXPECT_EQ(blockAt({58, 19}).id, portals + 1);
    EXPECT_EQ(blockAt({6, 9}, 20002).id, portals + 2);
    // Positions count 128 to a cell: 7488 / 128 is 58.5 and 2500 / 128 is 19.5, which is the door
    // at 58,19. The way back starts from 832,1200, in cell 6,9 of the inside.
    EXPECT_THAT(ask("0001 7488,2500"), ElementsAre("0001 20002,832,1088"));
    EXPECT_THAT(ask("0001 832,1200"), ElementsAre("0001 5,7488,2656"));

    // An upgrade numbers the new door while the old one still counts, and only then frees it.
    act([&](Request& request) { rebuildAs(request, {kFarm, freed}, kHenHouse); });
    // The outer and inner doors still hold the first two numbers during the upgrade, so the new
    // door gets the third.
    EXPECT_EQ(blockAt({58, 19}).id, portals + 3);
    use(kShovel, {57, 19});
    use(kHenHouse, {60, 17}, Facing::Left);
    // With the hen house dug up its numbers are free, and the next building's door starts at the
    // first one again.
    EXPECT_EQ(blockAt({58, 17}).id, portals + 1);
    EXPECT_THAT(ask("0001 7488,2240"), ElementsAre("0001 20004,832,1088"));
}

}  // namespace
}  // namespace server
