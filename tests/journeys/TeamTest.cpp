#include <cstdlib>
#include <ctime>

#include "engine/io/Json.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "server/rules/social/Team.h"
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

/// What the player has granted the other in the player's home, as the server keeps it.
std::vector<std::string> grantedTo(Journey& journey, const Peer& other) {
    std::vector<std::string> grants;
    journey.server().act(Journey::kAccount, [&](server::Request& request) {
        grants = server::grantsOf(request, request.userId(), other.userId());
    });
    std::ranges::sort(grants);
    return grants;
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
    setenv("TZ", "CST-8", 1);
    tzset();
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
    EXPECT_THAT(grantedTo(*this, mate), testing::ElementsAre("LEVEL_2"));
    teammates::closeTheTeamScreens(*this);

    // Two parties of the first level, with the new account's baked potatoes, bring the other close enough for the
    // other three grants, which the player then gives too.
    teammates::openTheTeamPanel(*this);
    ASSERT_NO_FATAL_FAILURE(teammates::planAParty(*this, mate, 2, 1));
    ASSERT_NO_FATAL_FAILURE(teammates::planAParty(*this, mate, 2, 2));
    teammates::closeTheTeamScreens(*this);
    ASSERT_NO_FATAL_FAILURE(teammates::holdTheParties(*this));
    teammates::openTheTeamPanel(*this);
    tap("slot1");
    ASSERT_TRUE(isOpen(UINAME::TeamMember));
    settle();
    waitForTouches();
    auto& member = view<TeamMemberView>(UINAME::TeamMember);
    EXPECT_EQ(member.widget<ui::Text>("hearttxt").string(), "500");
    EXPECT_EQ(member.widget<ui::Text>("stageTxt").string(), "称号");
    for (const char* permission : {"permit1", "permit2", "permit3"}) {
        tap(permission);
        settle();
    }
    ASSERT_EQ(member.rows().size(), 4u);
    for (const Ref<TeamMemberItem>& row : member.rows()) {
        EXPECT_TRUE(row->granted());
        EXPECT_TRUE(row->widget("gou").isVisible());
    }
    snapshot("all-granted");
    EXPECT_THAT(grantedTo(*this, mate), testing::ElementsAre("LEVEL_2", "LEVEL_3", "LEVEL_4", "LEVEL_5"));
    teammates::closeTheTeamScreens(*this);
    teammates::openTheTeamPanel(*this);
    tap("slot0");
    ASSERT_TRUE(isOpen(UINAME::TeamPlayer));
    settle();
    waitForTouches();
    auto& own = view<TeamPlayerView>(UINAME::TeamPlayer);
    std::vector<TeamMemberItem*> rows;
    for (const Ref<Node>& child : own.widget<Node>("frame").children()) {
        if (auto* row = dynamic_cast<TeamMemberItem*>(child.get())) {
            rows.push_back(row);
        }
    }
    ASSERT_EQ(rows.size(), 4u);
    for (TeamMemberItem* row : rows) {
        EXPECT_EQ(row->widget<Node>("bg").children().size(), 2u)
            << "the other's frame and portrait in the row of each grant";
    }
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
