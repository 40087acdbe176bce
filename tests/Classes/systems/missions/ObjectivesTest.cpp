/*
 * Checks how reports of deeds move the objectives of ongoing missions. A test loads a small table,
 * starts its missions, calls the report methods and then reads progress and done from the
 * objective itself. The first two tests run long tables of cases through open(), which gives every
 * case a fresh mission 1. The others cover what goes beyond a single objective: ticks for the
 * tracked mission, totals that exist before the start, and target areas.
 */
#include "actors/npc/Npc.h"
#include "actors/player/Player.h"
#include "core/MainGame.h"
#include "foundation/events/EventNames.h"
#include "systems/missions/RangeMissionController.h"
#include "tests/Classes/systems/missions/MissionTable.h"
#include "tests/support/game/ModelTest.h"

namespace kyv {
namespace {

using M = MissionSystem;
using test::Frames;

// Supplies a table with a single running mission, so that nothing but the objective under test can
// react to a report.
class Objectives : public test::ModelTest {
protected:
    /// Mission 1, ongoing, with this one objective.
    static MissionObjective& open(int kind, int data, std::int64_t amount) {
        // The doubled braces are fmt's way to write one brace. Each call replaces the table, so
        // use the returned reference before the next call.
        M& missions = test::loadMissions(fmt::format(
            R"([{{"missionId":1,"objectives":[{{"completeType":{},"data":{},"amount":{}}}]}}])", kind, data, amount));
        missions.forceMissionStart(1);
        return missions.getMissionById(1)->objectives[0];
    }
};

// Runs every report twice, against an objective it should move and against one with a different
// id.
TEST_F(Objectives, EachReportMovesItsOwnKind) {
    struct Case {
        int kind;
        int data;
        std::int64_t afterTwoReports;
        // A plain function pointer is enough, since the lambdas capture nothing and get the
        // mission system as their argument.
        void (*report)(M&);
    };
    // Ids are 7 and counts 3: a counted report gives 6, a report of one deed 2, and a report of a total 3 or 1.
#define REPORT(call) [](M& m) { m.call; }
    // Some rows depart from the plain pattern. The first argument of the fill reports is not the
    // id that is matched. Buying an animal counts 1 however many are bought, so two reports of 3
    // give 2. A crab cage report holds several pairs, of which just the 3 of id 7 count. Kinds 93,
    // 120, 127 and 128 stand at 1 after both reports. Kind 17 is listed twice because npcs and
    // cards share it. The list inside a REPORT needs no extra care: its commas are within
    // parentheses, so the macro sees one argument.
    const Case cases[] = {
        {1, 7, 6, REPORT(pickaxe(7, 3))},
        {2, 0, 6, REPORT(reap(3))},
        {3, 7, 6, REPORT(axe(7, 3))},
        {4, 7, 6, REPORT(watercan(7, 3))},
        {5, 7, 2, REPORT(upgrade(7))},
        {6, 7, 6, REPORT(craft(7, 3))},
        {7, 0, 6, REPORT(hoe(3))},
        {8, 7, 6, REPORT(seed(7, 3))},
        {9, 7, 6, REPORT(harvest(7, 3))},
        {10, 7, 6, REPORT(present(7, 5, 3))},
        {11, 7, 6, REPORT(buy(7, 3))},
        {12, 7, 6, REPORT(sell(7, 3))},
        {13, 7, 2, REPORT(place(7))},
        {14, 7, 2, REPORT(finishmission(7))},
        {15, 7, 6, REPORT(pick(7, 3))},
        {16, 7, 6, REPORT(obtain(7, 3))},
        {17, 7, 6, REPORT(addfavornpc(7, 3))},
        {17, 7, 6, REPORT(addfavorcard(7, 3))},
        {19, 0, 6, REPORT(addbeauty(3))},
        {20, 7, 2, REPORT(talknpc(1, 7))},
        {21, 7, 2, REPORT(talkcard(1, 7))},
        {22, 7, 6, REPORT(fillpoultry(5, 7, 3))},
        {23, 7, 6, REPORT(filllivestock(5, 7, 3))},
        {24, 7, 6, REPORT(fillgranary(5, 7, 3))},
        {26, 7, 2, REPORT(emptybox(7))},
        {27, 7, 6, REPORT(destroy(7, 3))},
        {28, 7, 2, REPORT(unlock(7))},
        {29, 7, 2, REPORT(cardsettle(7))},
        {30, 7, 6, REPORT(submititem(1, 7, 3))},
        {31, 7, 6, REPORT(fishing(7, 3))},
        {32, 7, 6, REPORT(retrievecrabcage({{7, 3}, {8, 5}}))},
        {33, 7, 2, REPORT(buyanimal(7, 3))},
        {34, 7, 2, REPORT(museumcommit(7))},
        {35, 0, 12, REPORT(cumulativeseed())},
        {36, 7, 6, REPORT(presentCard(7, 5, 3))},
        {37, 7, 2, REPORT(placeHome(7))},
        {38, 7, 2, REPORT(chatNpc(7))},
        {39, 7, 2, REPORT(axeTree(7))},
        {40, 7, 2, REPORT(chatCard(7))},
        {41, 0, 2, REPORT(invitedEat())},
        {42, 7, 6, REPORT(billboardExchange(7, 3))},
        {43, 0, 2, REPORT(gacha())},
        {44, 7, 2, REPORT(getCardRarity(7))},
        {45, 7, 3, REPORT(cardLevelReached(7, 3))},
        {46, 0, 2, REPORT(makeSquad())},
        {47, 0, 3, REPORT(beautyReached(3))},
        {48, 0, 2, REPORT(nightMarketTradeCount())},
        {50, 7, 2, REPORT(cardAttainLevelCount(7))},
        {51, 7, 6, REPORT(uploadMutualMarketGoods(7, 3))},
        {52, 0, 2, REPORT(gacha10())},
        {53, 0, 2, REPORT(visiting())},
        {54, 0, 2, REPORT(outboundShopping())},
        {69, 0, 2, REPORT(docksVisits())},
        {70, 0, 2, REPORT(friendMutualMarketBuy())},
        {76, 7, 2, REPORT(achievementType(7))},
        {78, 0, 6, REPORT(finishStorehouseOrder(3))},
        {79, 7, 6, REPORT(buyPet(7, 3))},
        {80, 7, 2, REPORT(setPetHouse(7))},
        {81, 7, 2, REPORT(feedPet(7))},
        {82, 7, 2, REPORT(renamePet(7))},
        {83, 7, 6, REPORT(baoJunEquipCard(5, 7, 3))},
        {84, 7, 6, REPORT(AnimalExchange(7, 3))},
        {85, 7, 6, REPORT(RetrieveTrap(7, 3))},
        {87, 7, 2, REPORT(upgradeCard(7))},
        {88, 7, 2, REPORT(unlockMine(7))},
        {89, 7, 2, REPORT(finishMineQuiz(7))},
        {90, 7, 2, REPORT(unlockMapId(7))},
        {91, 0, 3, REPORT(unlockMapCumulative(3))},
        {93, 0, 1, REPORT(inviteToTeamCumulative(3))},
        {94, 0, 2, REPORT(inviteParty())},
        {95, 0, 2, REPORT(mirrorZoviruve())},
        {101, 0, 6, REPORT(guestReap(3))},
        {102, 7, 2, REPORT(guestAxe(7))},
        {103, 7, 2, REPORT(guestPickaxe(7))},
        {104, 7, 2, REPORT(guestPlace(7))},
        {105, 0, 3, REPORT(friendLikeness(3))},
        {106, 0, 2, REPORT(friendGrantPermission())},
        {107, 0, 2, REPORT(friendGrantAllPermission())},
        {108, 7, 2, REPORT(lightTheLamp(7))},
        {109, 7, 2, REPORT(crushStones(7))},
        {110, 0, 2, REPORT(joinOtherTeam())},
        {111, 7, 6, REPORT(guestFishing(7, 3))},
        {112, 7, 6, REPORT(guestCatchCrabOrShrimp({{7, 3}, {8, 5}}))},
        {116, 7, 2, REPORT(unLockTp(7))},
        {118, 0, 2, REPORT(unLockMail())},
        {119, 7, 6, REPORT(openGear(7, 3))},
        {120, 7, 1, REPORT(pushBoxToPositon(7))},
        {127, 7, 1, REPORT(pushTpTopAwayStone(7))},
        {128, 7, 1, REPORT(unLockMineDoor(7))},
    };
#undef REPORT
    // The report for kind 35 has no argument and takes its total from here, hence the 12 in its
    // row.
    MainGame::instance->seedCount = 12;
    for (const Case& each : cases) {
        // The second pass asks for id 9, which no report names, so progress must stay 0. That
        // includes the reports without an id: they do not count for an objective that wants one.
        for (const bool named : {true, false}) {
            // An amount of 100 is out of reach for every row. A smaller one could finish the
            // objective at the first report, and the second would then be ignored.
            const MissionObjective& objective = open(each.kind, named ? each.data : 9, 100);
            each.report(*M::instance);
            each.report(*M::instance);
            EXPECT_EQ(objective.progress, named ? each.afterTwoReports : 0) << "kind " << each.kind;
            EXPECT_FALSE(objective.done) << "kind " << each.kind;
        }
    }
}

// Covers which reports match an objective and when it counts as done, above all for amounts that
// are more than a plain count.
TEST_F(Objectives, MatchingAndThresholds) {
    // A gift objective can hold the item in the upper 32 bits and the count in the lower ones: 8 *
    // 4294967296 + 3 is 34359738371. Progress is compared with the 3 alone.
    constexpr std::int64_t kThreeOfItem8 = (std::int64_t{8} << 32) + 3;
    struct Case {
        const char* what;
        int kind;
        int data;
        std::int64_t amount;
        void (*report)(M&);
        std::int64_t progress;
        bool done;
    };
    // With 8 as data, items match by their id divided by 1000: 8006 and 8999 give 8, but 9001
    // gives 9. With 8005 the id itself must match, and 1000 matches neither way. A negative amount
    // stands for a goal kept elsewhere: -3 asks for three stars of npc 4, so a progress of 900
    // does not finish it, while -2 is done at a progress of 1. Needing 0, an objective is done by
    // a report of its own kind even if the id is wrong, but not by another kind.
    const Case cases[] = {
        {"any id counts for data 0", 9, 0, 5, [](M& m) { m.harvest(1, 2), m.harvest(2, 3); }, 5, true},
        {"what is done stays as it is", 9, 0, 2, [](M& m) { m.harvest(1, 2), m.harvest(1, 3); }, 2, true},
        {"another kind", 9, 0, 0, [](M& m) { m.seed(1, 2); }, 0, false},
        {"needing 0, an unmatched report will do", 9, 4, 0, [](M& m) { m.harvest(1, 2); }, 0, true},
        {"a total may fall", 47, 0, 60, [](M& m) { m.beautyReached(55), m.beautyReached(40); }, 40, false},
        {"an item's type", 25, 8, 2, [](M& m) { m.useitem(8006), m.useitem(9001), m.useitem(8999); }, 2, true},
        {"one item", 25, 8005, 2, [](M& m) { m.useitem(8006), m.useitem(8005); }, 1, false},
        {"1000 is neither", 25, 1000, 1, [](M& m) { m.useitem(1000), m.useitem(1000001); }, 0, false},
        {"the right gift", 10, 4, kThreeOfItem8, [](M& m) { m.present(4, 8, 3); }, 3, true},
        {"wrong gifts", 10, 4, kThreeOfItem8, [](M& m) { m.present(4, 9, 3), m.present(5, 8, 3); }, 0, false},
        {"until full, without the silo", 24, 0, -1, [](M& m) { m.fillgranary(1, 7, 50); }, 50, false},
        {"299 is two stars", 17, 4, -3, [](M& m) { m.addfavornpc(4, 900); }, 900, false},
        {"299 is two stars", 17, 4, -2, [](M& m) { m.addfavornpc(4, 1); }, 1, true},
        {"the stars of nobody", 17, 0, -1, [](M& m) { m.addfavornpc(5, 500); }, 500, false},
        {"enough stars", 86, 2, 1, [](M& m) { m.npcFavorstarAttain(4); }, 1, true},
        {"too few stars", 86, 3, 1, [](M& m) { m.npcFavorstarAttain(4); }, 0, false},
        {"another mission's talk", 20, 0, 1, [](M& m) { m.talknpc(2, 4); }, 0, false},
    };
    (MainGame::instance->npcTable[4] = make<Npc>())->favor = 299;
    // Npc 4 has to be in the table with its 299 before any case runs, because the star cases look
    // its favor up and ignore the reported number.
    for (const Case& each : cases) {
        const MissionObjective& objective = open(each.kind, each.data, each.amount);
        each.report(*M::instance);
        EXPECT_EQ(objective.progress, each.progress) << each.what;
        EXPECT_EQ(objective.done, each.done) << each.what;
    }
}

TEST_F(Objectives, OnlyTheFirstTrackedMissionGetsItsTicks) {
    M& missions = test::loadMissions(R"([
        {"missionId":1,"objectives":[{"completeType":7,"amount":1}]},
        {"missionId":2,"objectives":[{"completeType":2,"amount":1},{"completeType":7,"amount":1}]},
        {"missionId":3,"objectives":[{"completeType":7,"amount":1}]}])");
    missions.forceMissionStart(1);
    missions.forceMissionStart(2);
    // Mission 2 is put first although it was started last, so the result shows that the tracking
    // order decides.
    missions.setMissionTrackingList({2, 1}, false);
    const auto& ticks = listen(GameCustomEvent::COMPLETE_TASK_TARGET);

    // The one report fulfils an objective in both 1 and 2, but there is a tick for just the first
    // in the list. Mission 3 was never started and does not count at all.
    missions.hoe(1);
    // The tick is queued, so the list would still be empty without this.
    deliverEvents();
    EXPECT_EQ(ticks, std::vector{2});
    EXPECT_TRUE(missions.isMissionCompletable(1));
    EXPECT_EQ(missions.getMissionById(3)->objectives[0].progress, 0);
}

TEST_F(Objectives, TotalsCountFromTheStart) {
    // Both totals must stand before the missions start, since they are read at that moment.
    MainGame::instance->seedCount = 20;
    MainGame::instance->beauty = 50;
    M& missions = test::loadMissions(R"([
        {"missionId":1,"autoFinish":true,"objectives":[{"completeType":35,"amount":20},{"completeType":47,"amount":50}]},
        {"missionId":2,"autoFinish":true,"objectives":[{"completeType":47,"amount":51},{"completeType":8,"amount":1}]}
    ])");
    // Both objectives are met exactly, 20 of 20 and 50 of 50, so the hand-in follows the start
    // without any report.
    missions.startMission(1);
    missions.startMission(2);
    EXPECT_EQ(sent(), (Frames{"0053 1", "0054 1", "0053 2"}));
    // Mission 2 takes over the 50, which is one short of its 51. Its other objective counts single
    // deeds and begins at 0, whatever was sown before.
    EXPECT_EQ(missions.getMissionById(2)->objectives[0].progress, 50);
    EXPECT_EQ(missions.getMissionById(2)->objectives[1].progress, 0);
}

TEST_F(Objectives, AnAreaIsReachedOnItsOwnMapOnly) {
    M& missions = test::loadMissions(R"([
        {"missionId":1,"target":{"mapIndex":5,"startX":1,"startY":2,"endX":3,"endY":4}},
        {"missionId":2,"target":{"mapIndex":null}}])");
    const Mission& mission = *missions.getMissionById(1);
    // Both corners belong to the area, which is x from 1 to 3 and y from 2 to 4. The points after
    // them are off by one in x, off by one in y, and inside but on another map.
    EXPECT_TRUE(mission.areaContains(5, 1, 2));
    EXPECT_TRUE(mission.areaContains(5, 3, 4));
    EXPECT_FALSE(mission.areaContains(5, 4, 4));
    EXPECT_FALSE(mission.areaContains(5, 3, 1));
    EXPECT_FALSE(mission.areaContains(6, 2, 3));
    // A target without a map index counts as no area, even though the row has a target.
    EXPECT_FALSE(missions.getMissionById(2)->hasArea());
}

}  // namespace
}  // namespace kyv
