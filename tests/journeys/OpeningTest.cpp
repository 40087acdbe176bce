/*
 * Plays the opening mission from the talk that offers it to the return to the farm, then logs in
 * again to see that the result was kept. The mission log is set on the server first, the talk's
 * choices start the first show, and a polling loop taps through the rest while recording the order
 * of shows. Show number 0 means that none runs.
 */
#include "actors/cutscenes/MovieShowMgr.h"
#include "actors/player/Player.h"
#include "server/core/Request.h"
#include "server/rules/progress/Records.h"
#include "systems/missions/MissionSystem.h"
#include "tests/journeys/Talking.h"
#include "tests/support/game/Journey.h"

namespace kyv {
namespace {

using namespace talking;

constexpr int kOpening = 213;
constexpr int kFarm = 5;
constexpr Vec2 kYard{7104, 1984};

int showNow() { return MovieShowMgr::getInstance()->getCurShowId(); }

/// The account has brought in its first crop, which lets the seed seller send it to the chief.
void finishTheFirstMissions(Journey& journey) {
    // Both lists are replaced whole. The opening mission is in neither, so finding it finished
    // later is due to this run.
    journey.server().act(Journey::kAccount, [](server::Request& request) {
        server::MissionLog& log = request.edit<server::MissionLog>();
        log.ongoing.clear();
        log.finished = {1001, 1002, 1003};
    });
}

/// Taps through every talk until no show runs, and notes each show that was seen, in turn.
std::vector<int> watchTheShows(Journey& journey) {
    // Starts with the show already running, so the caller must have started one.
    std::vector<int> seen{showNow()};
    bool wokenUp = false;
    // The bound is 600 turns of a quarter second, about 150 seconds of game time; a show that
    // hangs ends the loop without a closing 0 in the list.
    for (int frame = 0; frame < 600 && showNow() != 0; ++frame) {
        const bool talking = Journey::isOpen(UINAME::NewTalkToNpc);
        // The exchange stands last, so the flag flips only once a talk is open in this very show,
        // and the block runs once.
        if (talking && showNow() == static_cast<int>(MovieShowType::JiuZhuZhuangQi) && !std::exchange(wokenUp, true)) {
            EXPECT_EQ(Journey::game().getCurrentMapId(), 116);
            EXPECT_FALSE(Journey::isOpen(UINAME::Main)) << "the HUD is away while the show runs";
            journey.runFor(0.5f);
            journey.snapshot("3-woken");
        }
        if (talking) {
            journey.tap(Vec2{960, 1000});
        }
        journey.runFor(0.25f);
        // Compared after the wait and before the loop's own test, so the final 0 is recorded too.
        // A show seen on many turns is listed once.
        if (showNow() != seen.back()) {
            seen.push_back(showNow());
        }
    }
    // Without this, the checks inside the loop could be skipped unnoticed.
    EXPECT_TRUE(wokenUp);
    return seen;
}

TEST_F(Journey, Opening) {
    finishTheFirstMissions(*this);
    startInTheMeadow(*this);
    talkTo(*this, tian());
    choose(*this, "聊天");
    choose(*this, "进入任务");
    choose(*this, "去镇口看看");
    tap(Vec2{960, 1000});
    runFor(0.5f);
    snapshot("1-offer");
    choose(*this, "这就去");
    // Stops here if no show began, since watching would have nothing to follow.
    ASSERT_EQ(showNow(), static_cast<int>(MovieShowType::ChuDaoChangLeZhen));
    EXPECT_FALSE(isOpen(UINAME::Main));
    runFor(1);
    snapshot("2-arrival");

    const std::vector<int> seen = watchTheShows(*this);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 10, 0}));
    EXPECT_TRUE(MissionSystem::instance->isMissionFinish(kOpening));
    EXPECT_TRUE(isOpen(UINAME::Main)) << "the HUD returns at the end";
    EXPECT_EQ(game().getCurrentMapId(), kFarm);
    EXPECT_EQ(Player::instance->pos, kYard);
    snapshot("4-home");

    logInAgain();
    EXPECT_TRUE(MissionSystem::instance->isMissionFinish(kOpening));
    EXPECT_EQ(game().getCurrentMapId(), kFarm);
    // After the login the position is compared with a tolerance, not exactly as before it.
    EXPECT_LT(Player::instance->pos.distanceTo(kYard), 1) << "where the show reported it";
}

}  // namespace
}  // namespace kyv
