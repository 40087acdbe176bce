/*
 * Plays the server's answers to a banquet invitation and to a dialogue, then checks favour, money,
 * mission progress and toasts. An invitation first sends its request and then receives the answer;
 * money and progress move only when that answer is a list, even an empty one.
 */
#include "actors/npc/Npc.h"
#include "core/MainGame.h"
#include "engine/io/Json.h"
#include "systems/missions/MissionSystem.h"
#include "tests/Classes/systems/missions/MissionTable.h"
#include "tests/support/game/ModelTest.h"

namespace kyv {
namespace {

using testing::ElementsAre;

/// Two residents, a bulletin board on the farm whose banquet costs 300 copper, and a mission of three banquets.
class Banquet : public test::ModelTest {
protected:
    Banquet() {
        // The templates are static and outlast a test, so old ones are cleared first. Both
        // residents need their template loaded before they are added.
        Npc::npcTemplateMap.clear();
        Npc::loadJson(Json::parse(R"([{"npcId": 5, "name": "阿青"}, {"npcId": 6, "name": "老周"}])"));
        game().addNewNpc(5)->favor = 300;
        game().addNewNpc(6)->favor = 700;
        game().banquetBuildingId = 900;
        game().banquetMapId = 5;
        game().banquetCost = 300;
        game().money = 1000;
        // The objective asks for three, so the two banquets of a test leave the mission unfinished
        // and its progress readable.
        test::loadMissions(R"([{"missionId": 1, "objectives": [{"completeType": 41, "amount": 3}]}])")
            .forceMissionStart(1);
    }

    /// Invites from the board, and takes the server's answer.
    void invite(std::string_view answer) {
        game().inviteEat();
        // The request names building 900 and map 5. It must be the only message since the last
        // invitation, as a test may invite several times.
        EXPECT_THAT(sent(), ElementsAre("0088 900,5"));
        receive(fmt::format("0088 {}", answer));
    }
    static int favourOf(int npcId) { return MainGame::instance->getNpcById(npcId)->favor; }
    int toasts(std::string_view text) const { return logCount(fmt::format("toast: {}", text)); }
    static std::int64_t banquetsCounted() {
        return MissionSystem::instance->getMissionById(1)->objectives.front().progress;
    }
};

TEST_F(Banquet, TheGuestsFavourIsTheServersAndTheBanquetIsPaid) {
    // Here approve is the new total and the toast shows the difference: 350 - 300 = 50 and 900 -
    // 700 = 200.
    invite(R"([{"id": 5, "approve": 350}, {"id": 6, "approve": 900}])");
    EXPECT_EQ(std::pair(favourOf(5), favourOf(6)), std::pair(350, 900)) << "no stop at 800";
    EXPECT_EQ(toasts("「阿青」参加吃席，好感度+50！"), 1);
    EXPECT_EQ(toasts("「老周」参加吃席，好感度+200！"), 1);
    EXPECT_EQ(std::pair(game().money, banquetsCounted()), std::pair(700, std::int64_t{1}));

    invite("[]");
    EXPECT_EQ(std::pair(game().money, banquetsCounted()), std::pair(400, std::int64_t{2}))
        << "nobody came, and it is paid and counted all the same";
}

TEST_F(Banquet, ARefusalOrAnAnswerOfNoFormChangesNothing) {
    expectLog("rejected 0088");
    expectLog("the banquet skips NPC 7");
    invite("ERROR");
    EXPECT_EQ(toasts("今天已经吃过席啦，明天再来吧！"), 1);
    // Neither text is a list, so both are logged as rejected and nothing is paid or counted.
    for (const char* answer : {"OK", R"({"id": 5, "approve": 350})"}) {
        invite(answer);
        EXPECT_EQ(logCount(fmt::format("rejected 0088 INVITED_EAT: {}", answer)), 1);
    }
    EXPECT_EQ(std::tuple(favourOf(5), favourOf(6), game().money, banquetsCounted()),
              std::tuple(300, 700, 1000, std::int64_t{0}));

    // One unknown guest does not spoil the answer: NPC 5 still goes from 300 to 310, and the price
    // brings 1000 down to 700.
    invite(R"([{"id": 7, "approve": 50}, {"id": 5, "approve": 310}])");
    EXPECT_EQ(logCount("the banquet skips NPC 7, which is not loaded"), 1);
    EXPECT_EQ(std::tuple(favourOf(5), game().money), std::tuple(310, 700));
}

// A favour talk's answer adds each gain and shows it; ids 0 and -1 name nobody, and the cards' gains are not applied.
TEST_F(Banquet, ADialogueAnswerAddsEachResidentsGain) {
    expectLog("names NPC 7, which is not loaded");
    // Unlike the banquet's totals, these numbers are gains, so NPC 5 goes from 300 to 310. The ids
    // 5 and 0 each show +10 and -1 shows +3, while NPC 7 is logged and shows nothing.
    receive(R"(0379 {"npcApprove": {"5": 10, "0": 10, "-1": 3, "7": 4}, "cardApprove": {"5": 50}})");
    EXPECT_EQ(std::pair(favourOf(5), favourOf(6)), std::pair(310, 700));
    EXPECT_EQ(std::tuple(toasts("好感度+10"), toasts("好感度+3"), toasts("好感度+4")), std::tuple(2, 1, 0));

    receive(R"(0379 {"cardApprove": {"5": 50}})");
    EXPECT_EQ(favourOf(5), 310);
    EXPECT_EQ(toasts("好感度+50"), 0);
}

}  // namespace
}  // namespace kyv
