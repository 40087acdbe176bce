#include "engine/scene/Stage.h"
#include "tests/journeys/Teammates.h"

namespace kyv {
namespace {

class TeamHomeInAWindow : public Journey, public testing::WithParamInterface<Size> {};

TEST_P(TeamHomeInAWindow, ShowsTheHome) {
    Stage::get().setFrameSize(GetParam());
    enterFarm();
    teammates::walkIntoTheHome(*this);
    runFor(2);
    snapshot("arrival");
    walkTo({teammates::kCheckIn.col, teammates::kCheckIn.row + 2});
    snapshot("check-in");
    walkTo({teammates::kSecondMirror.col, teammates::kSecondMirror.row + 2});
    snapshot("cottages");

    logInAgain();
    EXPECT_EQ(game().getCurrentMapId(), teammates::kTeamHomeMapId) << "where the player stood";
}

INSTANTIATE_TEST_SUITE_P(Aspects, TeamHomeInAWindow, testing::Values(Size{1920, 1080}, Size{2400, 1080}),
                         [](const testing::TestParamInfo<Size>& info) {
                             return fmt::format("{}x{}", info.param.width, info.param.height);
                         });

}  // namespace
}  // namespace kyv
