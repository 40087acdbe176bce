/*
 * Checks gifts to a resident: how much favour a gift brings, when it is refused, which rewards the
 * favour opens, and how gifts count towards a mission. Gift frames get no answer either way, so
 * the tests look at the resident, the backpack and the list of refusals. Most tests use the
 * fixture, which refills the backpack and sets the favour before giving. The mission test builds
 * its own server, because it needs content with one more mission.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "engine/core/Clock.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "server/LocalServer.h"
#include "server/rules/belongings/Belongings.h"
#include "server/rules/progress/Records.h"
#include "server/rules/progress/Townsfolk.h"
#include "tests/support/Folders.h"

namespace server {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Resident 5 of the sample, a man: he likes iron ore (favour 2), not daisies (10); bread (12) is plain to him. His
/// first reward is two loaves at 100.
class GiftRules : public testing::Test {
protected:
    static constexpr const char* kAccount = "ann";
    static constexpr int kOre = 12007;
    static constexpr int kDaisy = 19003;
    static constexpr int kBread = 14003;
    static constexpr int kKnot = 26027;
    static constexpr int kHoe = 2001;

    GiftRules() { engine::Clock::drive(1'767'578'400'000'000); }
    void TearDown() override { EXPECT_THAT(server.problems(), IsEmpty()); }

    std::vector<std::string> ask(std::string_view frame) { return server.ask(kAccount, frame); }
    void act(const std::function<void(Request&)>& rule) { server.act(kAccount, rule); }

    /// Replaces the backpack with one stack of each, from the first slot on.
    void fill(const std::vector<std::pair<int, int>>& stacks, int size = 10) {
        act([&](Request& request) {
            // The backpack is emptied first and the reference then works on the new one, so
            // nothing from an earlier fill remains. A test passes a size of 1 to leave no free
            // slot.
            Backpack& backpack = request.edit<Backpack>() = {};
            backpack.growTo(size);
            for (const auto& [itemId, amount] : stacks) {
                backpack.put(Stack::of(catalogueOf(request).item(itemId), amount));
            }
        });
    }
    void setFavour(int favour) {
        act([favour](Request& request) { request.edit<Townsfolk>().resident(5).favour = favour; });
    }
    Resident smith() {
        Resident found;
        act([&](Request& request) { found = request.read<Townsfolk>().residents.at(5); });
        return found;
    }
    // Counts slots from 0, whereas give counts from 1: give(1) takes from amountIn(0). An empty
    // slot reads as 0.
    int amountIn(int slot) {
        int amount = 0;
        act([&](Request& request) {
            const Stack* stack = request.read<Backpack>().at(slot);
            amount = stack ? stack->amount : 0;
        });
        return amount;
    }
    /// Gives one of the stack in that slot, counted from 1 as on the wire.
    void give(int slot) { EXPECT_THAT(ask(fmt::format("0013 {},5", slot)), IsEmpty()); }

    test::TemporaryFolder folder;
    LocalServer server{
        {.dataFolder = folder.path(), .bakedFolder = {}, .developerCommands = true, .sendLoginCode = {}}};
};

TEST_F(GiftRules, ALikedGiftCountsTwiceADislikedOneHalfAndTheStackShrinks) {
    fill({{kOre, 2}, {kDaisy, 1}, {kBread, 1}});
    give(1);
    give(2);
    // Bread is still in slot 3, although the daisy's slot has just become empty: stacks do not
    // move up.
    give(3);
    const Resident after = smith();
    // Liked ore counts 2 * 2 = 4, the disliked daisy 10 / 2 = 5, and plain bread its own 12.
    EXPECT_EQ(after.favour, 4 + 5 + 12);
    EXPECT_EQ(after.giftCount, 3);
    // The day is stored as its first millisecond in UTC: 1'767'578'400'000 is rounded down by two
    // hours to 1'767'571'200'000.
    EXPECT_EQ(after.giftDay, 1'767'578'400'000 / kDayMillis * kDayMillis);
    EXPECT_EQ(amountIn(0), 1);
    EXPECT_EQ(amountIn(1), 0);
    EXPECT_THAT(server.refusals(), IsEmpty());
}

TEST_F(GiftRules, TheEleventhGiftOfADayIsRefusedAndTheNextDayTakesOneAgain) {
    // Twenty loaves outlast the ten gifts, so the eleventh is refused because of the day's limit
    // and not because the stack has run out.
    fill({{kBread, 20}});
    for (int gift = 0; gift < 10; ++gift) {
        give(1);
    }
    give(1);
    EXPECT_EQ(smith().giftCount, 10);
    EXPECT_EQ(amountIn(0), 10);
    EXPECT_EQ(server.refusals().size(), 1U);

    engine::Clock::advance(std::chrono::hours(24));
    give(1);
    EXPECT_EQ(smith().giftCount, 1);
    // Ten gifts from the first day and one from the second. The count starts again at 1, but the
    // favour goes on growing.
    EXPECT_EQ(smith().favour, 11 * 12);
}

TEST_F(GiftRules, TheFavourDecidesWhatIsTakenAndStopsAtEightHundredAndAThousand) {
    struct Case {
        int favour;
        int itemId;
        int after;  ///< The favour before it, when the gift is refused.
    };
    // From 600 on, plain bread is refused while liked ore still adds 4. Ore at 798 would reach 802
    // and is cut to 800, and at 998 it is cut to 1000. The knot is refused at 300 but brings 30 at
    // 800, and the hoe is refused at 100.
    const Case cases[] = {
        {600, kBread, 600}, {600, kOre, 604},  {798, kOre, 800},  {800, kBread, 800},
        {800, kKnot, 830},  {300, kKnot, 300}, {998, kOre, 1000}, {100, kHoe, 100},
    };
    // The cases share one resident and one day. Eight gifts stay below the ten a day, so that
    // limit cannot cause a refusal here; more cases would have to mind it.
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << each.favour << " " << each.itemId);
        fill({{each.itemId, 1}});
        setFavour(each.favour);
        give(1);
        EXPECT_EQ(smith().favour, each.after);
        // A refused gift stays in the backpack, an accepted one leaves the slot empty.
        EXPECT_EQ(amountIn(0), each.after == each.favour ? 1 : 0);
    }
}

TEST_F(GiftRules, ARewardComesOnceItsFavourIsReachedAndTheBackpackHoldsIt) {
    fill({{kOre, 1}});
    EXPECT_THAT(ask("0043 5"), ElementsAre("0043 []")) << "the favour is not there yet";
    setFavour(100);
    // The ore fills the one slot there is. The reward is held back, and all three stay open for a
    // later request.
    fill({{kOre, 1}}, 1);
    EXPECT_THAT(ask("0043 5"), ElementsAre("0043 []")) << "no room for the loaves";
    EXPECT_EQ(smith().rewardsLeft.size(), 3U);

    fill({{kOre, 1}});
    EXPECT_THAT(ask("0043 5"), ElementsAre(R"(0043 [{"type":14,"itemId":14003,"amount":2,"quality":1}])"));
    // The ore keeps the first slot, so the two loaves land in the second.
    EXPECT_EQ(amountIn(1), 2);
    EXPECT_THAT(smith().rewardsLeft, ElementsAre(300, 500));
    EXPECT_THAT(ask("0043 5"), ElementsAre("0043 []")) << "the next wants 300";
}

TEST_F(GiftRules, AGiftOfNothingOrToNoResidentChangesNothing) {
    fill({{kBread, 1}});
    // Slot 4 is empty, and no resident has the id 77 used below. Each of the three requests is
    // counted as a refusal, though only 0043 answers with an error.
    give(4);
    EXPECT_THAT(ask("0013 1,77"), IsEmpty());
    EXPECT_THAT(ask("0043 77"), ElementsAre("0043 ERROR"));
    EXPECT_EQ(amountIn(0), 1);
    EXPECT_EQ(smith().favour, 0);
    EXPECT_EQ(server.refusals().size(), 3U);
}

/// The sample's content with one mission more, which asks for two iron ores given to the smith: the ore's id in the
/// upper half of the amount, the count in the lower.
constexpr int kOreMission = 9901;

std::filesystem::path withOreMission(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    const fs::path baked = test::bakedFolder();
    for (const fs::directory_entry& entry : fs::directory_iterator(baked)) {
        // Links everything but the bucket folder, which is made anew, so that the changed
        // missions.json does not end up in the shared sample.
        if (entry.path().filename() != "bucket") {
            fs::create_symlink(entry.path(), folder / entry.path().filename());
        }
    }
    fs::create_directory(folder / "bucket");
    for (const fs::directory_entry& entry : fs::directory_iterator(baked / "bucket")) {
        if (entry.path().filename() != "missions.json") {
            fs::create_symlink(entry.path(), folder / "bucket" / entry.path().filename());
        }
    }
    Json missions = Json::parse(engine::files::read((baked / "bucket" / "missions.json").string()).value_or("[]"));
    // The id is widened to 64 bits before the shift, since shifting a 32-bit int by 32 is
    // undefined. For two ores the amount is 12007 * 2^32 + 2 = 51'569'672'323'074.
    const std::int64_t twoOres = (std::int64_t{12007} << 32) | 2;
    // In the format string, doubled braces stand for single ones, and the two remaining pairs take
    // the mission id and the amount.
    missions.push(Json::parse(fmt::format(R"({{"missionId":{},"category":1,"level":1,"autoStart":false,
        "prerequisite":[],"objectives":[{{"completeType":10,"data":5,"amount":{}}}],"reward":{{}}}})",
                                          kOreMission, twoOres)));
    engine::files::writeAtomically(folder / "bucket" / "missions.json", missions.dump());
    return folder;
}

TEST(GiftMissions, AnObjectiveThatNamesAnItemCountsThatItemAloneAndFinishesAtItsCount) {
    test::TemporaryFolder content;
    test::TemporaryFolder saves;
    // Created after both folders, which it uses, and so destroyed before them.
    LocalServer server(
        Options{.dataFolder = saves.path(), .bakedFolder = withOreMission(content.path()), .developerCommands = true});
    server.act("ann", [](Request& request) {
        Backpack& backpack = request.edit<Backpack>() = {};
        backpack.growTo(10);
        // Ore goes into slot 1 and bread into slot 2, the slots that the gift frames below name.
        backpack.put(Stack::of(catalogueOf(request).item(12007), 3));
        backpack.put(Stack::of(catalogueOf(request).item(14003), 1));
    });
    // Throws when the mission is not ongoing, so it can be called only after 0053 has started it
    // and before 0054 has finished it.
    const auto progress = [&] {
        std::int64_t done = -1;
        server.act("ann",
                   [&](Request& request) { done = request.read<MissionLog>().ongoing.at(kOreMission).progressOf(0); });
        return done;
    };
    const std::string finish = fmt::format("0054 {}", kOreMission);
    server.ask("ann", fmt::format("0053 {}", kOreMission));
    server.ask("ann", "0013 2,5");
    EXPECT_EQ(progress(), 0) << "bread is not what the mission asks for";
    server.ask("ann", "0013 1,5");
    EXPECT_EQ(progress(), 1);
    // One ore of two has been given, so finishing is refused and the mission stays ongoing.
    EXPECT_THAT(server.ask("ann", finish), ElementsAre("0054 ERROR"));
    const Json listed = Json::parse(server.ask("ann", "0057 ").at(0).substr(5));
    for (const Json& row : listed.items()) {
        if (row["id"].asInt() == kOreMission) {
            // The upper half with the item's id is left out: the raw amount would be the long
            // number and not 2.
            EXPECT_EQ(row["require"].dump(), "[2]") << "the client is told the count, as its own table reads it";
        }
    }
    server.ask("ann", "0013 1,5");
    EXPECT_EQ(progress(), 2);
    // The last frame of the answer repeats the request, and other frames may come before it.
    EXPECT_EQ(server.ask("ann", finish).back(), finish);
    // The fixture's TearDown does not run for this test, so the check for problems is made here.
    EXPECT_THAT(server.problems(), IsEmpty());
}

}  // namespace
}  // namespace server
