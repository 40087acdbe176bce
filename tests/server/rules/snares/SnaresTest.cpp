/*
 * Crab cages in the water and hunting traps in the woods are tested from the throw to taking them
 * back. The baited helper prepares a tool in the backpack, throwAt sets it on a cell, and the
 * reply's JSON supplies the id with which it is fetched later. What has been caught depends on the
 * time passed, so the tests advance the clock and compare the catch before and after. Traps also
 * depend on the weather, which is found by stepping the clock through the climate's changes. A
 * last test turns stunned animals into meat.
 */
#include "engine/core/Clock.h"
#include "server/rules/snares/Snares.h"
#include "server/rules/weather/Climate.h"
#include "tests/support/server/WorldTest.h"

namespace server {
namespace {

using namespace std::chrono_literals;
using engine::Clock;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

constexpr int kCage = 6001, kTrap = 65001, kWorm = 46001, kNuts = 66001, kCrab = 17001;
constexpr int kWoods = 9;
constexpr Cell kPond{48, 19}, kMeadow{20, 21}, kOutsideTheWild{20, 24};
const auto kRefused = ElementsAre("0003 ERROR");

class Snares : public WorldTest {
protected:
    /// Puts one of the item with that much bait into the backpack, and gives its slot.
    int baited(int itemId, int baitId, int bait) {
        int slot = 0;
        act([&](Request& request) {
            give(request, itemId, 1);
            Backpack& backpack = request.edit<Backpack>();
            // Looks for a stack without bait, so tools baited earlier, such as those of refused
            // throws, are passed over and keep theirs. The item was given just above, which is
            // what ends the search.
            while (!(backpack.at(slot) && backpack.at(slot)->itemId == itemId && !backpack.at(slot)->bait)) {
                ++slot;
            }
            if (bait > 0) {
                backpack.at(slot)->bait = Stack::Bait{baitId, bait, 1};
            }
        });
        return slot;
    }
    Frames throwAt(int slot, Cell cell, Facing facing = Facing::Up) {
        // The command counts slots from 1 and takes the facing as its number.
        return ask(fmt::format("0003 {},{},{},{}", slot + 1, cell.col, cell.row, static_cast<int>(facing)));
    }
    /// Waits until the weather of the player's world is `weather`, or not, as `wanted` says.
    void waitForWeather(Weather weather, bool wanted) {
        std::int64_t when = Clock::millis();
        act([&](Request& request) {
            const Climate& climate = request.read<Climate>();
            // The condition holds while the weather is not yet as asked, so the loop hops from one
            // change to the next. The limit of 1000 changes keeps it from running forever if that
            // weather never comes.
            for (int changes = 0; changes < 1000 && (climate.weatherAt(when) == weather) != wanted; ++changes) {
                when = climate.nextChange(when);
            }
        });
        // The extra second lands just past the change. If the weather already suits, the clock
        // moves on by about that second alone.
        Clock::advance(std::chrono::milliseconds(when - Clock::millis()) + 1s);
    }
};

TEST_F(Snares, ACageFillsOverItsTimeAndComesBackWithItsBaitAndCatch) {
    EXPECT_THAT(throwAt(baited(kCage, kWorm, 0), kPond), kRefused) << "without bait";
    EXPECT_THAT(throwAt(baited(kCage, kWorm, 3), {50, 22}), kRefused) << "on land";
    const Frames thrown = throwAt(baited(kCage, kWorm, 3), kPond);
    ASSERT_THAT(thrown, ElementsAre(StartsWith("0033 ")));
    const Json cage = Json::parse(thrown[0].substr(5));
    EXPECT_EQ(cage["mapIndex"].asInt(), kFarm);
    EXPECT_EQ(cage["tool"]["type"].asInt(), 3);
    EXPECT_EQ(cage["tool"]["filler"]["amount"].asInt(), 2) << "one throw takes the cage's first value of bait";
    EXPECT_EQ(cage["result"].asInt(), 0);
    EXPECT_EQ(blockAt(kPond).occupant, Occupant::CrabCage);
    EXPECT_THAT(throwAt(baited(kCage, kWorm, 1), kPond), kRefused) << "the cell holds a cage";

    // The cage's second value is two minutes, in which it catches three.
    Clock::advance(80s);
    restart();
    // Three catches in 120 seconds make one every 40 seconds, so 80 seconds give 2. The count is
    // read after a restart, so it has to survive one.
    EXPECT_EQ(get("0034 5")[0]["result"].asInt(), 2);
    EXPECT_THAT(get("0034 9").items(), IsEmpty());
    const int id = cage["id"].asInt();
    // Far more than the two minutes, yet the catch below is still 3: it stops at the cage's limit.
    Clock::advance(10min);
    const int crabsBefore = inBackpack(kCrab);
    const Frames out = ask(fmt::format("0012 {}", id));
    ASSERT_THAT(out, ElementsAre(StartsWith(fmt::format("0012 {},", id))));
    // The id comes before the JSON and holds no comma, so the first comma marks where the list
    // begins.
    const Json catchList = Json::parse(out[0].substr(out[0].find(',') + 1));
    EXPECT_EQ(catchList[0]["itemId"].asInt(), kCage);
    EXPECT_EQ(catchList[0]["filler"]["amount"].asInt(), 2);
    EXPECT_EQ(catchList[1]["amount"].asInt(), 3);
    EXPECT_EQ(inBackpack(kCrab), crabsBefore + 3);
    act([&](Request& request) {
        // The returned item's id is its slot counted from 1, so slot 0 is sent as 1.
        const Stack* back = request.read<Backpack>().at(catchList[0]["id"].asInt() - 1);
        // A failure here leaves the lambda, not the whole test, and keeps the lines below from
        // reading a missing stack or bait.
        ASSERT_TRUE(back && back->bait);
        EXPECT_EQ(back->itemId, kCage);
        EXPECT_EQ(back->bait->amount, 2);
    });
    EXPECT_EQ(blockAt(kPond).occupant, Occupant::None);
    EXPECT_THAT(ask(fmt::format("0012 {}", id)), ElementsAre("0012 ERROR")) << "once";
}

TEST_F(Snares, ACageWithoutRoomForItsCatchStaysInTheWater) {
    throwAt(baited(kCage, kWorm, 1), kPond);
    Clock::advance(3min);
    // The backpack is filled after the throw, when the cage has left it and has had time to catch
    // something.
    act([](Request& request) { fillBackpack(request, 12001); });
    EXPECT_THAT(ask("0012 1"), ElementsAre(StartsWith("0198 "), "0012 ERROR")) << "which the player is told";
    // The refusal leaves the cage listed and its cell taken, so nothing of the catch is lost.
    EXPECT_THAT(get("0034 5").items(), testing::SizeIs(1));
    EXPECT_EQ(blockAt(kPond).occupant, Occupant::CrabCage);
}

TEST_F(Snares, ATrapIsSetInTheWildInDryWeatherAndGivesItsStunnedAnimals) {
    EXPECT_EQ(get("0258 9").dump(),
              R"([{"id":1,"mapIndex":9,"start":{"x":16,"y":19},"end":{"x":27,"y":23},"animalLimitList":[1,2,3]}])");
    EXPECT_THAT(get("0258 5").items(), IsEmpty());
    goTo(kWoods, {kMeadow.col, kMeadow.row + 1});
    // The wild area ends at row 23, and this cell is in row 24, one row below it. The meadow cell
    // (20, 21) lies inside.
    EXPECT_THAT(throwAt(baited(kTrap, kNuts, 2), kOutsideTheWild), kRefused);
    EXPECT_THAT(throwAt(baited(kTrap, kNuts, 0), kMeadow), kRefused) << "without bait";
    waitForWeather(Weather::Rain, true);
    EXPECT_THAT(throwAt(baited(kTrap, kNuts, 2), kMeadow), kRefused) << "in the rain";
    waitForWeather(Weather::Rain, false);
    const Frames set = throwAt(baited(kTrap, kNuts, 2), kMeadow);
    ASSERT_THAT(set, ElementsAre(StartsWith("0257 9,")));
    const Json trap = Json::parse(set[0].substr(set[0].find(',') + 1));
    ASSERT_EQ(trap["result"].items().size(), 2u);
    EXPECT_EQ(trap["result"][1]["time"].asInt64() - trap["result"][0]["time"].asInt64(), 60000);
    EXPECT_EQ(trap["fillerAmount"]["amount"].asInt(), 1);
    EXPECT_EQ(blockAt(kMeadow, kWoods).occupant, Occupant::HuntingTrap);
    EXPECT_TRUE(blockAt(kMeadow, kWoods).blocked);
    EXPECT_EQ(get("0254 ")[0].dump(), trap.dump());

    // The second animal comes 60 seconds after the first, so at 70 seconds the first is in and the
    // second is still to come.
    Clock::advance(70s);
    // The kind of animal is taken from the trap's own reply, so the test does not depend on which
    // one was drawn.
    const int kind = trap["result"][0]["animalId"].asInt();
    const Frames back = ask(fmt::format("0255 {}", trap["id"].asInt()));
    ASSERT_THAT(back, ElementsAre(StartsWith("0255 "), StartsWith("0089 ")));
    EXPECT_THAT(back[1], HasSubstr(fmt::format(R"({{"itemId":{},"amount":1}})", stunnedAnimalOf(kind))));
    EXPECT_EQ(inBackpack(stunnedAnimalOf(kind)), 1) << "only the animal that is in by now";
    // Two units less the one spent on the throw leave 1. Bait still sitting on the refused traps
    // in the backpack is not counted.
    EXPECT_EQ(inBackpack(kNuts), 1) << "the bait that was left";
    EXPECT_EQ(blockAt(kMeadow, kWoods).occupant, Occupant::None);
    EXPECT_THAT(get("0254 ").items(), IsEmpty());
}

TEST_F(Snares, AStunnedAnimalIsWorthTheMeatOfItsSecondValue) {
    int slot = 0;
    act([&](Request& request) {
        give(request, 64003, 2);
        while (!request.read<Backpack>().at(slot) || request.read<Backpack>().at(slot)->itemId != 64003) {
            ++slot;
        }
    });
    EXPECT_THAT(ask(fmt::format("0238 {},1", slot + 1)),
                ElementsAre(R"(0238 [{"itemId":15001,"amount":1},{"itemId":15003,"amount":2}])"));
    EXPECT_EQ(inBackpack(64003), 1);
    EXPECT_EQ(inBackpack(15003), 2);
    // Asking for two when one is left changes nothing: the request is not cut down to the single
    // animal that is there.
    ask(fmt::format("0238 {},2", slot + 1));
    EXPECT_EQ(inBackpack(64003), 1) << "there is only one left";
    EXPECT_EQ(inBackpack(15003), 2);
}

}  // namespace
}  // namespace server
