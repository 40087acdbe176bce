#include "net/WSManager.h"
#include "tests/support/game/Journey.h"
#include "views/social/PartyFrameView.h"

namespace kyv {
namespace {

// Nothing native opens the party planning screen: the sample's script gives the team panel its button once the members
// have been heard, which the notice board asks for as it opens the panel.
TEST_F(Journey, ThePartyButtonOfTheTeamPanelOpensThePlanning) {
    enterFarm();
    WSManager::instance->getTeamMember();
    views().showView(UINAME::Team);
    settle();
    step(10);
    waitForTouches();
    tap("partyBtn");
    ASSERT_TRUE(isOpen(UINAME::PartyFrame));
    EXPECT_EQ(view<PartyFrameView>(UINAME::PartyFrame).levels().size(), 3u);
    snapshot("planning");

    tap(Vec2{12, 12});
    EXPECT_FALSE(isOpen(UINAME::PartyFrame));
    EXPECT_TRUE(isOpen(UINAME::Team)) << "a touch beside the planning closes only the planning";
}

}  // namespace
}  // namespace kyv
