/*
 * Drives the shared mission system from table to finish and checks the lists, frames and events
 * that come out. Each test loads its own rows, then starts missions by force or by rule and plays
 * the server by hand with receive(). A start sends 0053 and a hand-in sends 0054, but the mission
 * stays ongoing until a 0054 frame comes back with its id. sent() hands over the frames since its
 * last call, so each check sees just the newest ones and the order of the checks matters.
 */
#include "core/MainGame.h"
#include "foundation/events/EventNames.h"
#include "systems/items/Backpack.h"
#include "systems/milestones/LiChengDataMrg.h"
#include "tests/Classes/systems/missions/MissionTable.h"
#include "tests/support/game/ModelTest.h"

namespace kyv {
namespace {

using MissionFlow = test::ModelTest;
using test::Frames;
using test::idsOf;
using test::loadMissions;

TEST_F(MissionFlow, TheCatalogueFilesEachRow) {
    // Row 6 is dropped for its category of -1, and row 7 counts as complete at once for its
    // category of 2. Row 4 asks for a higher level and row 5 still waits for mission 3, so neither
    // can be started.
    MissionSystem& missions = loadMissions(R"([
        {"missionId":1,"level":1,"order":2,"targetNPCId":8},
        {"missionId":2,"level":1,"order":1,"finishTarget":8,"targetNPCId":9},
        {"missionId":3,"level":0,"order":9},
        {"missionId":4,"level":2,"targetNPCId":8},
        {"missionId":5,"prerequisite":[7,3],"targetNPCId":8},
        {"missionId":6,"category":-1},
        {"missionId":7,"category":2}])");
    EXPECT_EQ(missions.getMissionById(6), nullptr);
    EXPECT_TRUE(missions.isDailyMissionComplete(7));
    EXPECT_EQ(idsOf(missions.getStartableMissionList()), (std::vector{1, 2, 3}));

    missions.forceMissionStart(2);
    // An ongoing mission is found by its finishTarget and a startable one by its targetNPCId.
    // Mission 2 is therefore listed under 8, no longer under 9, while 4 and 5 are left out because
    // they cannot start yet.
    EXPECT_EQ(idsOf(missions.getMissionByNpcId(8)), (std::vector{2, 1}));
    missions.forceMissionStart(1);
    missions.forceMissionStart(3);
    // The active list goes by level and then by order, not by time of start: 3 has level 0, and 2
    // comes before 1 within level 1.
    EXPECT_EQ(idsOf(missions.getActiveList()), (std::vector{3, 2, 1}));

    missions.forceMissionStart(7);
    // A reset takes 1, 2 and 3 back to the unstarted ones, but 7 lands among the finished without
    // any word from the server.
    missions.reset();
    EXPECT_EQ(idsOf(missions.getLeftList()), (std::vector{1, 2, 3, 4, 5}));
    EXPECT_EQ(idsOf(missions.getFinishedList()), std::vector{7});
}

TEST_F(MissionFlow, AChainRunsByItself) {
    MissionSystem& missions = loadMissions(R"([
        {"missionId":1,"autoStart":true,"autoFinish":true,"objectives":[{"completeType":7,"amount":2}]},
        {"missionId":2,"autoStart":true,"prerequisite":[1],"objectives":[{"completeType":7,"amount":2}]},
        {"missionId":3,"autoStart":true,"level":2},
        {"missionId":4,"autoStart":true,"hide":true,"objectives":[{"completeType":14,"data":1,"amount":1}]}])");
    // Both references stay bound to growing lists, so they are read once, at the end of the test.
    const auto& shown = listen(GameCustomEvent::UPDATE_TASK_PANEL_DATA);
    const auto& completed = listen(GameCustomEvent::COMPLETE_TASK);

    missions.checkMissionAutoStart(false);
    EXPECT_EQ(sent(), Frames{}) << "not while the game loads";
    // Now 1 and 4 start in one call. Mission 2 lacks its prerequisite and mission 3 its level.
    MainGame::instance->bootState = BootState::Running;
    missions.checkMissionAutoStart(false);
    // The false keeps the list local: no 0107 frame appears in the check below.
    missions.setMissionTrackingList({1}, false);
    // Mission 1 has already been started, so a second try returns false and sends nothing. The
    // single hoe after it makes 1 of 2, which is not enough for a hand-in.
    EXPECT_FALSE(missions.startMission(1));
    missions.hoe(1);
    EXPECT_EQ(sent(), (Frames{"0053 1", "0053 4"}));

    // The first of these two reaches 2 of 2 and sends the hand-in. The other must not send it
    // again while the answer is awaited.
    missions.hoe(1);
    missions.hoe(1);
    EXPECT_EQ(sent(), Frames{"0054 1"});
    EXPECT_TRUE(MainGame::instance->skipTownCheck);
    EXPECT_TRUE(missions.isInOngoingList(1));

    // One answer has three effects: 1 becomes finished, 2 starts because its prerequisite is met,
    // and the objective of 4, which waits for mission 1 to finish, is fulfilled.
    receive("0054 1");
    EXPECT_EQ(sent(), Frames{"0053 2"});
    EXPECT_EQ(idsOf(missions.getFinishedList()), std::vector{1});
    EXPECT_TRUE(missions.isMissionCompletable(4));
    EXPECT_EQ(completed, std::vector{1});
    // Mission 4 ran all along but is hidden, so it never reaches the panel.
    EXPECT_EQ(shown, (std::vector{1, 2}));
}

TEST_F(MissionFlow, TheHudPrefersTheNewestOfTheMainLine) {
    // Each case pairs the ongoing ids with the one id the panel should get. Rows without a
    // category win over category 1, which wins over category 4. The first two groups give the last
    // one started, but category 4 gives the first, so 5 is shown and not 6. Category 3 and hidden
    // rows give nothing.
    const std::pair<std::vector<int>, std::vector<int>> cases[] = {
        {{1, 2, 3, 5, 8}, {2}}, {{3, 4, 5, 8}, {4}}, {{5, 6, 7}, {5}}, {{7, 8}, {}}};
    auto& shown = listen(GameCustomEvent::UPDATE_TASK_PANEL_DATA);
    for (const auto& [ongoing, expected] : cases) {
        // Loading again in each round also ends the missions of the previous case.
        MissionSystem& missions = loadMissions(R"([{"missionId":1},{"missionId":2},
            {"missionId":3,"category":1},{"missionId":4,"category":1},{"missionId":5,"category":4},
            {"missionId":6,"category":4},{"missionId":7,"category":3},{"missionId":8,"hide":true}])");
        for (int id : ongoing) {
            missions.forceMissionStart(id);
        }
        // No row has autoStart, so this starts nothing and leaves just the choice for the panel.
        // That event is queued and has to be delivered before it can be read.
        missions.checkMissionAutoStart(true);
        deliverEvents();
        // The exchange empties the list for the next case, which is why the reference is not
        // const.
        EXPECT_EQ(std::exchange(shown, {}), expected);
    }
}

TEST_F(MissionFlow, ARefusalFreesTheOldestRequest) {
    MissionSystem& missions = loadMissions(R"([{"missionId":1},{"missionId":2}])");
    missions.forceMissionStart(1);
    missions.forceMissionStart(2);
    // The order matters: 2 is asked for first, so it is the oldest open request.
    EXPECT_TRUE(missions.completeMission(2));
    EXPECT_TRUE(missions.completeMission(1));

    // An error names no mission, so it is taken as the answer to the oldest request. That frees 2,
    // while 1 still waits and refuses a second try.
    receive("0054 ERROR");
    EXPECT_TRUE(missions.isInOngoingList(2));
    EXPECT_FALSE(missions.completeMission(1));
    EXPECT_TRUE(missions.completeMission(2));
    // No mission has the id 77, so this too frees the oldest request, which is now 1.
    receive("0054 77");
    EXPECT_TRUE(missions.completeMission(1));

    // The request for 2 was still open here. A reset has to forget it, or 2 could not be handed in
    // after its new start.
    missions.reset();
    missions.forceMissionStart(2);
    EXPECT_TRUE(missions.completeMission(2));
}

TEST_F(MissionFlow, EachRewardNeedsAFreeSlot) {
    MissionSystem& missions = loadMissions(R"([{"missionId":1,"reward":{"rewardItems":[{"itemId":1},{"itemId":2}]}}])");
    missions.forceMissionStart(1);
    Item stack;
    stack.amount = 1;
    // The stack takes slot 0. With 2 usable slots one is free for two rewards and the hand-in is
    // refused without a frame; with 3 there are two free and it goes out.
    Backpack::instance->exchange(0, std::make_unique<Item>(stack));
    Backpack::instance->setUsableSlots(2);
    EXPECT_FALSE(missions.completeMission(1));
    Backpack::instance->setUsableSlots(3);
    EXPECT_TRUE(missions.completeMission(1));
    EXPECT_EQ(sent(), Frames{"0054 1"});
}

TEST_F(MissionFlow, TheServersListsAreCheckedAgainstTheTable) {
    MissionSystem& missions = loadMissions(R"([{"missionId":1,"objectives":[{"amount":4}]},
        {"missionId":2,"finishTarget":3,"objectives":[{"amount":5},{"amount":1}]},
        {"missionId":3,"autoFinish":true,"objectives":[{"amount":5}]},
        {"missionId":4,"objectives":[{"amount":5}]},{"missionId":131}])");
    // Ids 99 and 98 are in no row and must not enter the lists. Row 131 does exist, yet it is not
    // expected among the active ones either.
    receive("0055 [1,99]");
    // Mission 2 gets more entries than its two objectives, and the surplus is ignored. Mission 3
    // gets 7 where 5 are needed.
    receive(R"(0057 [{"id":98,"require":[1],"complete":[1]},{"id":131},
        {"id":2,"require":[5,1,1,1],"complete":[3,2,1],"talkTargetId":20},
        {"id":3,"require":[5],"complete":[7],"talkTargetId":20,"talkProgress":6}])");
    // The -1 entries are empty places. They are dropped along with 99, and the order of the others
    // is kept.
    receive("0108 3,-1,99,2,-1");

    EXPECT_EQ(idsOf(missions.getFinishedList()), std::vector{1});
    EXPECT_EQ(idsOf(missions.getActiveList()), (std::vector{2, 3}));
    EXPECT_EQ(missions.getMissionTrackingList(), (std::vector{3, 2}));
    // Kept in a variable because two checks need it. Although 99 came in two lists, a single
    // report says that this mission does not exist.
    const Frames frames = sent();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_TRUE(frames[0].ends_with("不存在的任务99"));

    const Mission& second = *missions.getMissionById(2);
    const Mission& third = *missions.getMissionById(3);
    // The cast gives the pair the same int type as the literals it is compared with.
    const auto state = [](const MissionObjective& each) {
        return std::pair(static_cast<int>(each.progress), each.done);
    };
    EXPECT_EQ(state(second.objectives[0]), std::pair(3, false));
    EXPECT_EQ(state(second.objectives[1]), std::pair(2, true));
    // Mission 3 is done although its progress stays 0, unlike the objective above, which keeps its
    // 2 of 1.
    EXPECT_EQ(state(third.objectives[0]), std::pair(0, true));
    // A finishTarget from the table wins over the server's talkTargetId. Mission 3 has none in the
    // table and takes 20, with the talkProgress of 6 as its script.
    EXPECT_EQ(second.finishTarget, 3);
    EXPECT_EQ(std::pair(third.finishTarget, third.finishScript), std::pair(20, 6));

    // The update moves 2 from 3 to 4 of 5 but skips 4, which is not ongoing. The error and the
    // objective index of -1 then change nothing.
    receive(R"(0267 [{"id":2,"require":[5],"complete":[4]},{"id":4,"require":[5],"complete":[4]}])");
    receive("0267 ERROR");
    missions.forceCompleteObjective(2, -1, 9);
    EXPECT_EQ(state(second.objectives[0]), std::pair(4, false));
    EXPECT_EQ(missions.getMissionById(4)->objectives[0].progress, 0);
}

TEST_F(MissionFlow, TrackingAndDialogueGoToTheServer) {
    MissionSystem& missions = loadMissions(R"([{"missionId":1,"finishTarget":4,"finishScript":5},{"missionId":2}])");
    missions.forceMissionStart(1);
    // The frame has exactly five places: a shorter list is filled up with -1 and a longer one is
    // cut. The local list keeps all seven, even ids without a row.
    missions.setMissionTrackingList({2, 1});
    missions.setMissionTrackingList({1, 2, 3, 4, 5, 6, 7});
    // Each change sends target and script together, so the second frame already carries the new
    // script 6. Mission 2 is not started and sends nothing.
    missions.setFinishScript(1, 6);
    missions.setFinishTarget(1, 7);
    missions.setFinishTarget(2, 7);
    // The two talk frames differ in their first field, 1 for an npc and 0 for a card.
    missions.talknpc(1, 3);
    missions.talkcard(1, 3);
    EXPECT_EQ(sent(),
              (Frames{"0107 2,1,-1,-1,-1", "0107 1,2,3,4,5", "0096 1,4,6", "0096 1,7,6", "0062 1,3,1", "0062 0,3,1"}));
    EXPECT_EQ(missions.getMissionTrackingList().size(), 7u);
}

TEST_F(MissionFlow, AMilestonePaysItsFirstRow) {
    loadMissions(R"([{"missionId":1},{"missionId":2}])");
    // Key 2 has two pairs of numbers, and only the first pair, 100 and 5, is paid.
    LiChengDataMrg::getInstance()->rewards = {{2, {100, 5, 700, 70}}};
    // Neither mission was started, yet both answers are accepted. Just one milestone frame follows
    // from the two.
    receive("0054 1");
    receive("0054 2");
    EXPECT_EQ(sent(), Frames{"0372 2"});
    EXPECT_EQ(MainGame::instance->money, 100);
    EXPECT_EQ(MainGame::instance->diamond, 5);
}

}  // namespace
}  // namespace kyv
