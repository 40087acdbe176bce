#include "engine/io/Json.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "systems/team/SocializeSystem.h"
#include "tests/journeys/Teammates.h"
#include "views/social/TeamInformationView.h"
#include "views/social/TeamMemberView.h"
#include "views/social/TeamPlayerView.h"

namespace kyv {
namespace {

/// A neighbour whom the journey plays: a new teammate of a neighbour is close enough at once for the first grant.
constexpr const char* kTeamNeighbour = "neighbour-1";

/// The team records that the other player was told with notices of that name.
std::vector<Json> noticesTo(Peer& other, std::string_view name) {
    std::vector<Json> records;
    const std::string head = fmt::format("0263 {},", name);
    for (const std::string& frame : other.take(263)) {
        if (frame.starts_with(head)) {
            records.push_back(Json::parse(frame.substr(head.size())));
        }
    }
    return records;
}

/// The lines of the team log, oldest first, as its screen words them.
std::vector<std::string> teamLogLines() {
    std::vector<std::string> lines;
    for (const auto& [time, entry] : SocializeSystem::instance->getTeamLogList()) {
        if (const auto* line = std::get_if<TeamLog>(&entry)) {
            lines.push_back(TeamInformationView::logText(*line, Journey::game().userId));
        }
    }
    return lines;
}

TEST_F(Journey, Team) {
    // A change of members in the team's home refreshes its figures behind a fade from black.
    const auto afterTheFade = [this] { EXPECT_TRUE(waitUntil([] { return !game().fadeInProgress; }, 300)); };
    enterFarm();
    neighboursOff();
    Peer& mate = peer(kTeamNeighbour);
    teammates::becomeFriends(*this, mate);
    teammates::walkIntoTheHome(*this);
    teammates::openTheTeamPanel(*this);
    snapshot("alone");

    // From the empty slot beside the player's own.
    teammates::inviteIntoTheTeam(*this, mate);
    ASSERT_EQ(SocializeSystem::instance->getMemberList().size(), 2u);
    EXPECT_EQ(SocializeSystem::instance->getMemberList()[1].userId, mate.userId());
    afterTheFade();
    snapshot("two");

    // A name with a comma.
    tap("teamname");
    type("晨光,小队");
    pressKey(Key::Enter);
    settle();
    const std::vector<Json> named = noticesTo(mate, "SET_TEAM_NAME");
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named[0]["name"].asString(), "晨光,小队");

    // The first grant, which the closeness of a neighbour reaches at once.
    tap("slot1");
    ASSERT_TRUE(isOpen(UINAME::TeamMember));
    settle();
    waitForTouches();
    tap("permit0");
    settle();
    afterTheFade();
    snapshot("granted");
    teammates::closeTheTeamScreens(*this);
    teammates::openTheTeamPanel(*this);
    tap("slot0");
    ASSERT_TRUE(isOpen(UINAME::TeamPlayer));
    settle();
    waitForTouches();
    auto& own = view<TeamPlayerView>(UINAME::TeamPlayer);
    const auto& rows = own.widget<Node>("frame").children();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(dynamic_cast<TeamMemberItem&>(*rows.front()).widget<Node>("bg").children().size(), 2u)
        << "the other's frame and portrait in the row of the first grant";
    snapshot("own-card");

    // The lead goes to the other, whose name the log then shows; and the player leaves.
    tap("btn_remove");
    settle();
    waitForTouches();
    tap("choice0");
    snapshot("leader");
    tap("yes");
    settle();
    EXPECT_EQ(SocializeSystem::instance->leader, mate.userId());
    teammates::openTheTeamPanel(*this);
    tap("btn_team");
    settle();
    ASSERT_TRUE(isOpen(UINAME::TeamInformation));
    step(5);
    afterTheFade();
    snapshot("log");
    EXPECT_THAT(teamLogLines(), testing::Contains("林小溪已成为队长"));
    teammates::closeTheTeamScreens(*this);
    teammates::openTheTeamPanel(*this);
    tap("slot0");
    settle();
    waitForTouches();
    EXPECT_EQ(view<TeamPlayerView>(UINAME::TeamPlayer).widget<ui::Text>("btn_txt").string(), "退出队伍");
    tap("btn_remove");
    settle();
    EXPECT_EQ(SocializeSystem::instance->getMemberList().size(), 1u);
    // The team that the player left keeps the line.
    mate.send("0302 ");
    const std::vector<std::string> told = mate.take(302);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_THAT(told[0], testing::HasSubstr(R"("type":"LEAVE")"));

    logInAgain();
    EXPECT_EQ(SocializeSystem::instance->getMemberList().size(), 1u);
}

}  // namespace
}  // namespace kyv
