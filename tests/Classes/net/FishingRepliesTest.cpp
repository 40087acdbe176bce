/*
 * Feeds 0011 replies to the running model and reads back what they did to the backpack, to a
 * mission's progress and to the flag that asks for a backpack check. The fixture loads the sample
 * items and starts one mission before each test body, so a test only pushes frames and compares.
 * Frames 0032 and 0252 are covered just for how unreadable payloads are rejected.
 */
#include "core/MainGame.h"
#include "systems/items/Backpack.h"
#include "systems/missions/MissionSystem.h"
#include "tests/Classes/systems/missions/MissionTable.h"
#include "tests/support/game/ModelTest.h"

namespace kyv {
namespace {

// The frames and the mission below spell this id out as 16001, so a change here must be made there
// too.
constexpr int kCarp = 16001;

/// The sample's items, and a mission of five carp.
class FishingReplies : public test::ModelTest {
protected:
    FishingReplies() {
        loadSampleData();
        test::loadMissions(R"([{"missionId": 1, "objectives": [{"completeType": 31, "data": 16001, "amount": 5}]}])")
            .forceMissionStart(1);
    }

    static std::int64_t carpCounted() {
        return MissionSystem::instance->getMissionById(1)->objectives.front().progress;
    }
};

TEST_F(FishingReplies, ACatchGoesIntoTheBackpackAndCountsWithTheLastAmountOfEachFish) {
    game().backpackCheckPending = false;
    // Two entries name the same fish. The backpack adds them up, 1 + 2 = 3, while the mission
    // takes the amount of the last entry, 2.
    receive(R"(0011 [{"itemId": 16001, "amount": 1, "quality": 2}, {"itemId": 16001, "amount": 2, "quality": 1}])");
    EXPECT_EQ(Backpack::instance->getItemAmountByItemId(kCarp), 3);
    EXPECT_EQ(carpCounted(), 2);
    EXPECT_TRUE(game().backpackCheckPending);

    game().backpackCheckPending = false;
    receive("0011 []");
    EXPECT_TRUE(game().backpackCheckPending) << "even for no catch";
    game().backpackCheckPending = false;
    receive("0011 ERROR");
    EXPECT_FALSE(game().backpackCheckPending);
    EXPECT_EQ(Backpack::instance->getItemAmountByItemId(kCarp), 3);
}

TEST_F(FishingReplies, WhatCannotBeReadIsLoggedAndChangesNothing) {
    expectLog("rejected 0011");
    expectLog("rejected 0032");
    expectLog("rejected 0252");
    // The backpack outlives a test that runs before this one in the same program.
    const int carp = Backpack::instance->getItemAmountByItemId(kCarp);
    game().backpackCheckPending = false;
    // Cut-off JSON, an object where a list belongs, and a list of three entries that are each
    // unusable. All of them still raise the check flag.
    for (const char* frame : {"0011 [{\"itemId\": 16001,", "0011 {\"itemId\": 16001}",
                              R"(0011 [{"itemId": 99999, "amount": 1}, {"itemId": 16001, "amount": 0}, 7])"}) {
        receive(frame);
        EXPECT_EQ(Backpack::instance->getItemAmountByItemId(kCarp), carp) << frame;
        // Reads the flag and clears it in one step, so the next frame has to raise it again.
        EXPECT_TRUE(std::exchange(game().backpackCheckPending, false)) << frame;
    }
    EXPECT_EQ(logCount("is no item that the game knows"), 3);
    for (const char* frame :
         {R"(0032 {"id": 1, "time": 5})", R"(0032 {"id": 1, "result": {"itemId": 99999}, "time": 5})", "0032 [1]",
          "0252 7", "0252 a,1", "0252 7,1"}) {
        receive(frame);
    }
    EXPECT_EQ(logCount("rejected 0032"), 3);
    EXPECT_EQ(logCount("rejected 0252"), 3) << "the last names nobody on the map";
}

}  // namespace
}  // namespace kyv
