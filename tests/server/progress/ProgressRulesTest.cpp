/*
 * Plays missions, milestones, achievements, codex rewards, marks and level hints as one player,
 * and checks both the answers and the purse. Deeds are reported straight to the rules inside a
 * request, while accepting and claiming go through text frames as from the client. Developer
 * commands are switched on so that a mission can be completed without its chores. Many tests
 * restart halfway, which discards the server but keeps its folder, to prove that counters and paid
 * rewards are stored and nothing can be claimed twice.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "engine/io/Files.h"
#include "server/LocalServer.h"
#include "server/core/Disk.h"
#include "server/rules/belongings/Belongings.h"
#include "server/rules/pets/Kennel.h"
#include "server/rules/progress/Progress.h"
#include "server/rules/progress/Records.h"
#include "tests/support/Folders.h"

namespace server {
namespace {

using Frames = std::vector<std::string>;
using testing::ElementsAre;
using testing::StartsWith;

/// These run on the sample's missions, achievements and collections.
class ProgressRules : public testing::Test {
protected:
    ProgressRules() { restart(); }
    void TearDown() override { EXPECT_EQ(server->problems(), Frames{}); }

    void restart() {
        // The old server has to be gone before the next one opens the same folder, otherwise two
        // would work on one set of saves.
        server.reset();
        Options options;
        options.dataFolder = folder.path();
        options.developerCommands = true;
        server.emplace(options);
    }
    Frames ask(std::string_view frame) { return server->ask("ann", frame); }
    // An answer is a four-digit code, a space and the payload, so the JSON starts at the sixth
    // character. at(0) throws when there was no answer at all, which fails the test at once.
    Json askJson(std::string_view frame) { return Json::parse(ask(frame).at(0).substr(5)); }
    void act(const std::function<void(Request&)>& rule) { server->act("ann", rule); }
    void deed(Deed done, int id, int amount) {
        act([&](Request& request) { report(request, done, id, amount); });
    }
    /// The counters of an ongoing mission; empty for any other.
    std::vector<int> progress(int missionId) { return rowOf("0057 ", missionId)["complete"].asInts(); }
    // Looks a row up by its id in any of the list answers. An id that is not listed gives a null
    // Json, whose fields read as empty or false, and progress() relies on that.
    Json rowOf(std::string_view listRequest, int id) {
        const Json list = askJson(listRequest);
        for (const Json& row : list.items()) {
            if (row["id"].asInt() == id) {
                return row;
            }
        }
        return {};
    }
    // Accepts the mission, completes it with the developer command and claims it, in that order.
    // Only the claim's answer is returned, so a caller can see a reward that was held back.
    // Missions with a prerequisite have to be finished in sequence.
    Frames finishAsDeveloper(int missionId) {
        ask(fmt::format("0053 {}", missionId));
        ask(fmt::format("1012 1,{}", missionId));
        return ask(fmt::format("0054 {}", missionId));
    }
    std::pair<int, int> copperAndJade() {
        std::pair<int, int> purse;
        act([&](Request& request) { purse = {request.read<Town>().copper, request.read<Town>().jade}; });
        return purse;
    }

    test::TemporaryFolder folder;
    std::optional<LocalServer> server;
};

TEST_F(ProgressRules, AMissionCountsFromItsStartAndPaysOnce) {
    // Reported before any acceptance, so these two must not count. With them the grass would stand
    // at four below and the early claim would go through.
    deed(Deed::CutGrass, 0, 2);
    ask("0053 1002");
    ask("0053 1001");
    EXPECT_EQ(progress(1002), std::vector<int>{}) << "its prerequisite is open";
    deed(Deed::FellTree, 18001, 1);
    deed(Deed::FellTree, 18001, 1);
    deed(Deed::CutGrass, 0, 2);
    deed(Deed::BreakRock, 29001, 1);
    ask("0107 1001,7,-1,-1,-1");
    ask("0096 1001,4,9");

    restart();
    // Accepting again, after the restart, must not set the counters back to zero.
    ask("0053 1001");
    // Two trees were felled but the counter stays at 1, and the grass shows the two cut since the
    // acceptance. One more cut below makes three, and the claim succeeds.
    EXPECT_EQ(progress(1001), (std::vector{1, 1, 2}));
    EXPECT_EQ(rowOf("0057 ", 1001)["talkProgress"].asInt(), 9);
    EXPECT_EQ(ask("0054 1001"), Frames{"0054 ERROR"});

    deed(Deed::CutGrass, 0, 1);
    EXPECT_THAT(ask("0054 1001"), ElementsAre(StartsWith("0089 "), "0054 1001"));
    EXPECT_EQ(ask("0054 1001"), Frames{"0054 ERROR"});
    EXPECT_EQ(ask("0054 5"), Frames{"0054 ERROR"});
    // The new account's 500 copper and 200 jade, plus 50 copper from one payment. The second claim
    // and the claim of mission 5 add nothing.
    EXPECT_EQ(copperAndJade(), std::pair(550, 200));
    EXPECT_EQ(ask("0055 "), Frames{"0055 [1001]"});
    // The tracked list was sent as 1001,7,-1,-1,-1, and finishing 1001 blanks its place while 7
    // keeps its own.
    EXPECT_EQ(ask("0108 "), Frames{"0108 -1,7,-1,-1,-1"});
    EXPECT_EQ(server->ask("bob", "0055 "), Frames{"0055 []"});
}

TEST_F(ProgressRules, WhatIsDoneWhileTheNextAcceptanceTravelsCounts) {
    finishAsDeveloper(1001);
    // Mission 1001 is done but 1002 is not yet accepted. Counting for a follow-up starts at that
    // point, so planting done now already shows in a counter when the acceptance arrives. The
    // first mission, having no predecessor, counts from its acceptance.
    deed(Deed::Plant, 8006, 1);
    deed(Deed::Plant, 8003, 1);
    ask("0053 1002");
    EXPECT_EQ(progress(1002), (std::vector{0, 1, 0}));
}

TEST_F(ProgressRules, TotalsCountFromBeforeTheMission) {
    deed(Deed::SownInAll, 0, 6);
    // This kind of deed carries a running total and not an increment: 6 and then 7 read as 7 and
    // not as 13.
    deed(Deed::SownInAll, 0, 7);
    deed(Deed::Harvest, 10005, 1);
    for (int id = 1001; id <= 1004; ++id) {
        finishAsDeveloper(id);
    }
    // No acceptance is sent for 1005, as finishing 1004 is enough to have it listed. The harvest
    // reported before the missions is an ordinary deed and stays at 0.
    EXPECT_EQ(progress(1005), (std::vector{7, 0}));
    deed(Deed::SownInAll, 0, 8);
    EXPECT_EQ(progress(1005), (std::vector{8, 0}));
}

TEST_F(ProgressRules, ARewardThatDoesNotFitWaits) {
    finishAsDeveloper(1001);
    act([](Request& request) {
        // Ends when give() reports that there is no room, so the loop depends on that result being
        // false for a full backpack.
        while (give(request, 2001, 1)) {
        }
    });
    EXPECT_EQ(finishAsDeveloper(1002), Frames{"0054 ERROR"});
    // One free slot is enough. The mission stayed complete while its reward waited, so the same
    // claim now succeeds without repeating any chore.
    act([](Request& request) { takeFromSlot(request, 0); });
    EXPECT_EQ(ask("0054 1002").back(), "0054 1002");
}

TEST_F(ProgressRules, AMilestoneIsPaidOnceAndOnlyWhenReached) {
    finishAsDeveloper(1001);
    finishAsDeveloper(1002);
    ask("0372 1002");
    // Mission 1003 is not finished yet, so nothing is paid, and the attempt must not use the
    // milestone up: it is claimed successfully further down.
    ask("0372 1003");
    EXPECT_EQ(copperAndJade(), std::pair(600, 200));
    finishAsDeveloper(1003);
    ask("0372 1003");
    ask("0372 1003");
    // From 600 copper, 100 come from the milestone and 80 from finishing the mission. Had the
    // repeated claim paid as well, the purse would show 880 and 210.
    EXPECT_EQ(copperAndJade(), std::pair(780, 205));
}

TEST_F(ProgressRules, AMilestoneKeepsThePurseWithinItsBounds) {
    // Mission 1003's milestone brings 100 copper and 5 jade. The copper is the client's: refused at the cap, and all
    // of it below, as the client adds it.
    const int cap = copperCap(1);
    // Copper and jade are bounded independently. At the cap the copper is dropped but the 5 jade
    // still arrive, one below it the full 100 go in and end at cap + 99, and jade at its limit
    // stays there.
    const struct {
        std::pair<int, int> before, after;
    } cases[] = {
        {{500, 200}, {600, 205}},
        {{cap, 200}, {cap, 205}},
        {{cap - 1, 200}, {cap + 99, 205}},
        {{500, kCounterLimit}, {600, kCounterLimit}},
    };
    for (const auto& [before, after] : cases) {
        SCOPED_TRACE(fmt::format("{} copper, {} jade", before.first, before.second));
        // Marks the mission as finished and forgets earlier payments, so that every case can claim
        // the same milestone on one server.
        act([&](Request& request) {
            MissionLog& log = request.edit<MissionLog>();
            log.finished.insert(1003);
            log.milestonesPaid.clear();
            request.edit<Town>().copper = before.first;
            request.edit<Town>().jade = before.second;
        });
        ask("0372 1003");
        EXPECT_EQ(copperAndJade(), after);
    }
}

TEST_F(ProgressRules, AchievementsAddUpToTheirTab) {
    // Achievement 211 asks for five crafts, so four are one short. Crafts of another item add to
    // the same count, and 4 + 46 gives the 50 shown below, which is not cut off at the
    // requirement.
    deed(Deed::Craft, 35001, 4);
    EXPECT_EQ(ask("0165 211"), Frames{"0165 ERROR"});
    deed(Deed::Craft, 14001, 46);
    EXPECT_EQ(rowOf("0164 ", 211).dump(), R"({"id":211,"toReceive":true,"complete":{"0":50},"require":{"0":5}})");
    EXPECT_THAT(ask("0165 211"), ElementsAre(StartsWith("0089 "), "0165 211"));
    // Number 200 stands for the whole tab and is refused until both 211 and 212 have been claimed.
    // The three pay 5, 10 and 30 jade in the order in which they succeed.
    EXPECT_EQ(ask("0165 200"), Frames{"0165 ERROR"});

    restart();
    EXPECT_FALSE(rowOf("0164 ", 211)["toReceive"].asBool());
    EXPECT_EQ(ask("0165 211"), Frames{"0165 ERROR"});
    EXPECT_EQ(ask("0165 212").back(), "0165 212");
    EXPECT_EQ(ask("0165 200").back(), "0165 200");
    EXPECT_EQ(copperAndJade().second, 200 + 5 + 10 + 30);
}

TEST_F(ProgressRules, TheCodexRemembersWhatWasGained) {
    act([](Request& request) {
        give(request, 10005, 9);
        give(request, 12001, 1);
        give(request, 8006, 1);
    });
    EXPECT_EQ(ask("0260 "),
              Frames{R"(0260 {"itemMap":{"10005":9,"12001":1},"petMap":{},"animalMap":{"1":2},"cardList":[1,2]})"});
    EXPECT_EQ(askJson("0311 ")["7"]["require"].dump(), R"({"12001":1,"12010":1})");
    // The set still lacks item 12010, and nine carrots are one short of the single reward's rung.
    // The next gift supplies exactly these two.
    EXPECT_EQ(ask("0309 7"), Frames{"0309 ERROR"});
    EXPECT_EQ(ask("0327 1"), Frames{"0327 ERROR"});

    act([](Request& request) {
        give(request, 10005, 1);
        give(request, 12010, 1);
    });
    EXPECT_EQ(ask("0309 7").back(), "0309 7");
    EXPECT_EQ(ask("0327 1").back(), "0327 1");
    restart();
    EXPECT_EQ(ask("0309 7"), Frames{"0309 ERROR"});
    EXPECT_EQ(ask("0310 "), Frames{R"(0310 {"7":true})"});
    EXPECT_EQ(ask("0326 "), Frames{R"(0326 {"1":true})"});
    EXPECT_EQ(copperAndJade().second, 200 + 5 + 2);
}

TEST_F(ProgressRules, PetsAndFarmAnimalsCountInTheCodexOnceHad) {
    // Puts a pet straight into the kennel without going through a purchase, so the codex has to
    // notice it from the kennel's contents.
    const auto adopt = [this](int kind) {
        act([kind](Request& request) {
            Kennel& kennel = request.edit<Kennel>();
            kennel.pets.push_back({.id = kennel.lowestFreeId(), .kind = kind});
        });
    };
    const Json before = askJson("0260 ");
    EXPECT_EQ(before["petMap"].dump(), "{}");
    EXPECT_EQ(before["animalMap"].dump(), R"({"1":2})") << "the new farm's two hens";
    EXPECT_EQ(ask("0309 12").back(), "0309 12");
    EXPECT_EQ(ask("0309 13"), Frames{"0309 ERROR"}) << "no pets yet";

    adopt(1);
    EXPECT_EQ(ask("0309 13"), Frames{"0309 ERROR"}) << "one of the two";
    restart();
    // The codex is asked while the first pet is still there. The check after that pet's removal
    // builds on this.
    EXPECT_EQ(askJson("0260 ")["petMap"].dump(), R"({"1":1})");
    adopt(2);
    // A pet that is gone still counts as had, once the codex has seen it.
    act([](Request& request) { request.edit<Kennel>().pets.erase(request.edit<Kennel>().pets.begin()); });
    EXPECT_EQ(askJson("0260 ")["petMap"].dump(), R"({"1":1,"2":1})");
    EXPECT_EQ(ask("0309 13").back(), "0309 13");
    restart();
    EXPECT_EQ(ask("0310 "), Frames{R"(0310 {"12":true,"13":true})"});
}

/// The sample's content with its two tables of codex rewards replaced.
std::filesystem::path withCodexRewards(const std::filesystem::path& folder, const Json& sets, const Json& singles) {
    namespace fs = std::filesystem;
    const fs::path baked = test::bakedFolder();
    // Links every entry except the bucket folder, which has to be a real directory here. Were it a
    // link too, the two tables written below would end up in the shared baked folder and disturb
    // other tests.
    for (const fs::directory_entry& entry : fs::directory_iterator(baked)) {
        if (entry.path().filename() != "bucket") {
            fs::create_symlink(entry.path(), folder / entry.path().filename());
        }
    }
    fs::create_directory(folder / "bucket");
    // Holds pointers to the caller's tables, which is fine as the map does not outlive this call.
    const std::map<std::string, const Json*> replaced{{"collectionMissions.json", &sets},
                                                      {"collectionSingleMissions.json", &singles}};
    for (const fs::directory_entry& entry : fs::directory_iterator(baked / "bucket")) {
        if (!replaced.contains(entry.path().filename().string())) {
            fs::create_symlink(entry.path(), folder / "bucket" / entry.path().filename());
        }
    }
    for (const auto& [name, table] : replaced) {
        engine::files::writeAtomically(folder / "bucket" / name, table->dump());
    }
    return folder;
}

// The client counts only the items that the codex lists (tag 123), and a rung of -1 reads "all taken".
TEST(CodexClaims, PayNeitherForItemsOutsideTheCodexNorForARungWithoutACount) {
    test::TemporaryFolder content;
    test::TemporaryFolder saves;
    // Set 40 asks for a seed that the codex does not list, and set 41 for a carrot that it does.
    // Rewards that must be refused are worth 9 jade, so a wrong payment cannot be mistaken for the
    // 4 and 2 of the valid ones.
    const Json sets = Json::parse(R"([{"id":40,"type":0,"displayGroup":7,"require":{"8006":1},
                                       "reward":{"rewardDiamond":9}},
                                      {"id":41,"type":0,"displayGroup":7,"require":{"10005":1},
                                       "reward":{"rewardDiamond":4}}])");
    const Json singles = Json::parse(R"([{"id":40,"type":0,"itemId":10005,"count":-1,"reward":{"rewardDiamond":9}},
                                         {"id":41,"type":0,"itemId":8006,"count":1,"reward":{"rewardDiamond":9}},
                                         {"id":42,"type":0,"itemId":10005,"count":1,"reward":{"rewardDiamond":2}}])");
    LocalServer server(Options{.dataFolder = saves.path(),
                               .bakedFolder = withCodexRewards(content.path(), sets, singles),
                               .developerCommands = true});
    // More than enough of both items, so that no refusal below can be put down to a lack of them.
    server.act("ann", [](Request& request) {
        give(request, 8006, 3);
        give(request, 10005, 3);
    });
    int jade = 0;
    const auto jadeNow = [&] {
        server.act("ann", [&](Request& request) { jade = request.read<Town>().jade; });
        return jade;
    };
    const int before = jadeNow();
    for (const char* frame : {"0309 40", "0327 40", "0327 41"}) {
        EXPECT_EQ(server.ask("ann", frame), Frames{fmt::format("{} ERROR", std::string_view(frame).substr(0, 4))})
            << frame;
    }
    EXPECT_EQ(jadeNow(), before);
    EXPECT_EQ(server.ask("ann", "0309 41").back(), "0309 41");
    EXPECT_EQ(server.ask("ann", "0327 42").back(), "0327 42");
    EXPECT_EQ(jadeNow(), before + 4 + 2);
    EXPECT_EQ(server.problems(), Frames{});
}

TEST_F(ProgressRules, MarksAreKept) {
    ask("0320 7:42,0");
    ask("0320 10:0,0");
    ask("0320 7:42,1");
    restart();
    // The later value replaces the earlier one for the same mark. Keys are sorted as text, which
    // puts "10:0" before "7:42".
    EXPECT_EQ(ask("0321 "), Frames{R"(0321 {"10:0":0,"7:42":1})"});
}

TEST_F(ProgressRules, ALevelNamesWhatItUnlocks) {
    // The second level sells a book and lets one more wardrobe be made.
    EXPECT_EQ(ask("0323 2"), Frames{R"(0323 {"hint":{"0":"32002,36006"}})"});
    EXPECT_EQ(ask("0323 5"), Frames{R"(0323 {"hint":{"0":"22001,22002,22008,22009"}})"});
    // A level that unlocks nothing still gets an answer with an empty hint, not an error.
    EXPECT_EQ(ask("0323 40"), Frames{R"(0323 {"hint":{}})"});
}

}  // namespace
}  // namespace server
