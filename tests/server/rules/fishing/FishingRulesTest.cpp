/*
 * Casting and reeling in are driven here with the text commands a client sends, and the world's
 * state is then read back inside act. A rod is loaded with bait directly, a cast into the pond
 * yields a bite id and a bite time, and a 0011 command with that id asks for the fish. The clock
 * has to reach the bite time before the fish can be landed, so the tests move it by hand. Bait is
 * the budget: one cast uses up one unit, and a refused cast uses none.
 */
#include "engine/core/Clock.h"
#include "server/rules/belongings/Roster.h"
#include "tests/support/server/WorldTest.h"

namespace server {
namespace {

using namespace std::chrono_literals;
using engine::Clock;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr int kRod = 5001, kWorm = 46001, kCarp = 16001;
constexpr Cell kPond{48, 19};
constexpr Cell kLand{52, 19};
const auto kRefused = ElementsAre("0003 ERROR");

class FishingRules : public WorldTest {
protected:
    /// Puts a rod with that much bait into the backpack, and gives its slot.
    int baitRod(int bait) {
        int slot = -1;
        act([&](Request& request) {
            Backpack& backpack = request.edit<Backpack>();
            if (backpack.count(kRod) == 0) {
                give(request, kRod, 1);
            }
            // The search has no upper bound and relies on the branch above having put a rod into
            // the backpack. It stops at the first rod, and the slot counts from 0.
            for (slot = 0; !backpack.at(slot) || backpack.at(slot)->itemId != kRod; ++slot) {
            }
            // The bait is assigned, not added, so a repeated call resets the rod to exactly this
            // amount.
            backpack.at(slot)->bait = Stack::Bait{kWorm, bait, 1};
        });
        return slot;
    }

    // With several baited rods the last one in slot order gives the result. A rod that carries no
    // bait leaves the earlier value alone, so 0 also stands for no bait at all.
    int baitLeft() {
        int left = 0;
        act([&](Request& request) {
            for (int slot = 0; slot < request.read<Backpack>().size(); ++slot) {
                const Stack* stack = request.read<Backpack>().at(slot);
                left = stack && stack->itemId == kRod && stack->bait ? stack->bait->amount : left;
            }
        });
        return left;
    }

    int stamina() {
        int points = 0;
        act([&](Request& request) {
            const Roster& roster = request.read<Roster>();
            points = roster.cards.at(roster.currentCardId).stamina;
        });
        return points;
    }

    /// Casts into the pond and gives the bite's id and time.
    std::pair<int, std::int64_t> cast() {
        const Frames answers = use(kRod, kPond);
        EXPECT_EQ(answers.size(), 1);
        // The size check above does not end the function, so an empty answer is caught again
        // before answers[0] is read. The 5 characters dropped are the command number and its
        // space.
        const Json bite = answers.empty() ? Json() : Json::parse(std::string_view{answers[0]}.substr(5));
        EXPECT_EQ(answers.empty() ? "" : answers[0].substr(0, 5), "0032 ");
        EXPECT_EQ(bite["result"]["itemId"].asInt(), kCarp) << "the pond is a river's water";
        return {bite["id"].asInt(), bite["time"].asInt64()};
    }
};

TEST_F(FishingRules, TheCastNamesTheBiteAndTheReelInLandsTheFishOnceItHasBitten) {
    baitRod(2);
    const int rested = stamina();
    const std::int64_t castAt = Clock::millis();
    const auto [id, biteTime] = cast();
    EXPECT_EQ(id, 1);
    EXPECT_GE(biteTime - castAt, 2000);
    EXPECT_LE(biteTime - castAt, 6000);
    EXPECT_EQ(baitLeft(), 1);
    EXPECT_EQ(stamina(), rested - 6) << "as the client charges a rod";

    EXPECT_THAT(ask(fmt::format("0011 {}", id)), ElementsAre("0011 ERROR")) << "too early";
    // Advances by what is left of the wait: if the bite is due 3500 ms after the cast and 20 ms
    // have passed, the clock jumps 3480 ms.
    Clock::advance(std::chrono::milliseconds(biteTime - Clock::millis()));
    EXPECT_THAT(ask(fmt::format("0011 {}", id + 1)), ElementsAre("0011 ERROR")) << "no such line";
    EXPECT_THAT(ask(fmt::format("0011 {}", id)), ElementsAre(R"(0011 [{"itemId":16001,"amount":1,"quality":1}])"));
    EXPECT_EQ(inBackpack(kCarp), 1);
    EXPECT_THAT(ask(fmt::format("0011 {}", id)), ElementsAre("0011 ERROR")) << "landed once";

    // The last unit of bait goes on the next cast, and the line after that has none.
    restart();
    const auto [second, _] = cast();
    // The id runs on from 1, so the numbering outlives the restart.
    EXPECT_EQ(second, 2);
    EXPECT_EQ(baitLeft(), 0);
    EXPECT_THAT(use(kRod, kPond), kRefused);
}

TEST_F(FishingRules, ACastNeedsBaitAndWaterAndACancelTakesTheLineIn) {
    EXPECT_THAT(use(kRod, kPond), kRefused) << "no bait";
    baitRod(3);
    EXPECT_THAT(use(kRod, kLand), kRefused) << "no water";
    EXPECT_EQ(baitLeft(), 3);

    const auto [id, biteTime] = cast();
    // Ten seconds is beyond the longest wait of 6000 ms, so the 0011 refused below cannot be put
    // down to reeling in too early.
    Clock::advance(10s);
    int card = 0;
    act([&](Request& request) { card = request.read<Roster>().currentCardId; });
    EXPECT_THAT(ask(fmt::format("0110 {}", card)), IsEmpty());
    EXPECT_THAT(ask(fmt::format("0011 {}", id)), ElementsAre("0011 ERROR"));
    EXPECT_EQ(inBackpack(kCarp), 0);
}

TEST_F(FishingRules, AFullBackpackKeepsTheFishInTheWater) {
    baitRod(1);
    const auto [id, biteTime] = cast();
    Clock::advance(6s);
    act([](Request& request) { std::ignore = give(request, 12002, 99 * 40); });
    EXPECT_THAT(ask(fmt::format("0011 {}", id)), ElementsAre("0198 包袱已满！", "0011 ERROR"));
    // Taking 99 units makes room, and the same id then lands the fish: the refusal for lack of
    // space did not use up the line.
    act([](Request& request) { request.edit<Backpack>().take(12002, 99); });
    EXPECT_THAT(ask(fmt::format("0011 {}", id)), ElementsAre(R"(0011 [{"itemId":16001,"amount":1,"quality":1}])"));
}

}  // namespace
}  // namespace server
