/*
 * Runs the visit system against a clock moved by hand: first how waiting boats are counted from a
 * server time, then one trip from request to return. Each test builds the dock first, since the
 * length of a step comes from it. The trip depends on order: a target before a start, and the full
 * travel time before entering.
 */
#include "systems/visits/VisitSystem.h"

#include "foundation/Tables.h"
#include "foundation/Utilities.h"
#include "tests/Classes/systems/Holdings.h"

namespace kyv {
namespace {

using namespace std::chrono_literals;

class VisitTest : public Holdings {
protected:
    /// The sample has no dock, so a well stands in for one.
    Building& buildDock(int stepLength) {
        constexpr int kDock = 22004;
        dockList = {kDock};
        templateOf(kDock).values = {0, 0, stepLength, 4};
        return build(kDock, 3);
    }

    VisitSystem& visits = *VisitSystem::instance;
};

TEST_F(VisitTest, BoatsComeBackOneEachStep) {
    buildDock(8 * 3'600'000);
    EXPECT_EQ(visits.boats, 3);
    // Ten hours and five minutes hold one step of eight hours, so one boat, and 2:05 of the next.
    visits.setServerData(currentTimeMillis() - 10 * 3'600'000 - 5 * 60'000);
    int hours = 0, minutes = 0;
    visits.getHourMinutes(hours, minutes);
    EXPECT_EQ(std::tie(visits.boats, hours, minutes), std::tuple(1, 2, 5));

    // 355 minutes bring 2:05 to exactly eight hours, which is not yet enough; the next minute
    // brings the second boat. Three is the most, and a full dock keeps no time towards another.
    for (const auto& [time, boats] : {std::pair{355min, 1}, {1min, 2}, {48h, 3}, {48h, 3}}) {
        wait(time);
        visits.update();
        EXPECT_EQ(visits.boats, boats);
    }
    EXPECT_EQ(visits.timeIntoStep, 0);
}

TEST_F(VisitTest, ADockWithoutAStepHasNoBoats) {
    buildDock(0);
    visits.setServerData(0);
    visits.update();
    EXPECT_EQ(visits.boats, 0);
}

TEST_F(VisitTest, ATripFromTheDockAndBack) {
    const Building& dock = buildDock(1000);
    const CharacterCard& avatar = playAs(1);
    CharacterCard& traveller = addCard(2);
    visits.startVisit(&traveller);
    visits.getVisitingUserInformation();
    visits.setCurrentTarget(DistanceUserEntity{});
    visits.startVisit(&traveller);
    EXPECT_EQ(sent(), (Frames{"0113 5,3", "0114 2"}));

    visits.addTask({8, currentTimeMillis(), 60, 2, 900, "邻居"});
    visits.addTask({9, currentTimeMillis(), 60, 404, 901, "远亲"});
    traveller.taskId = 8;
    wait(59s);
    visits.enterVisit(8);
    EXPECT_FALSE(visits.isGuest());
    wait(1s);
    visits.enterVisit(8);
    visits.enterVisit(9);
    EXPECT_EQ(visits.getVisitedUserId(), 900);
    EXPECT_EQ(cards().getCurrentCard()->id, 2);

    visits.leaveVisit();
    EXPECT_EQ(cards().getCurrentCard(), &avatar);
    // Both trips hold the dock: ending the first frees its traveller, the dock is free only after
    // the second.
    visits.endVisit(8);
    EXPECT_TRUE(dock.occupied && !traveller.isBusy());
    visits.endVisit(9);
    EXPECT_FALSE(dock.occupied);
    EXPECT_EQ(sent(), (Frames{"0116 8", "0117 ", "0118 8", "0118 9"}));

    game().getMapById(kHomeFarmMapId)->removeBuildingById(3);
    visits.getVisitingUserInformation();
    EXPECT_EQ(sent(), Frames{}) << "the dock is gone";
}

}  // namespace
}  // namespace kyv
