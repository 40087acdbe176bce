#include <cstdlib>
#include <ctime>

#include "engine/core/Clock.h"
#include "engine/io/Json.h"
#include "net/WSManager.h"
#include "server/rules/social/Team.h"
#include "systems/team/SocializeSystem.h"
#include "tests/support/game/Journey.h"
#include "views/social/PartyFrameView.h"

namespace kyv {
namespace {

using namespace std::chrono_literals;

constexpr const char* kOther = "13800000002";
constexpr int kPotatoes = 14001;
constexpr int kEggs = 14005;
constexpr int kSoup = 14002;

/// The last notice of parties among a peer's frames: its party list.
Json partiesIn(const std::vector<std::string>& frames) {
    for (auto frame = frames.rbegin(); frame != frames.rend(); ++frame) {
        if (frame->starts_with("0263 PARTY,")) {
            return Json::parse(frame->substr(11))["partyList"];
        }
    }
    return Json::array();
}

int intimacy(Journey& journey, int userId, int otherId) {
    int found = 0;
    journey.server().act(Journey::kAccount,
                         [&](server::Request& request) { found = server::intimacyOf(request, userId, otherId); });
    return found;
}

// The team and the dishes are arranged; the rest is the planning screen against the server and a teammate.
TEST_F(Journey, APartyIsPlannedAnsweredAndEndsWithTheTeamCloser) {
    setenv("TZ", "CST-8", 1);
    tzset();
    neighboursOff();
    enterFarm();
    Peer& other = peer(kOther);
    const int me = game().userId;
    server().act(kAccount, [&](server::Request& request) {
        server::TeamState team = request.read<server::TeamState>();
        team.members = {me, other.userId()};
        for (const int member : team.members) {
            request.onAccount(member).edit<server::TeamState>() = team;
        }
    });
    grant(kPotatoes, 2);
    grant(kEggs, 2);
    grant(kSoup, 1);
    const int potatoes = inBackpack(kPotatoes);
    WSManager::instance->getTeamMember();
    views().showView(UINAME::Team);
    settle();
    step(10);
    waitForTouches();

    tap("partyBtn");
    ASSERT_TRUE(isOpen(UINAME::PartyFrame));
    waitForTouches();
    tap("nextBtn");
    tap("xialaBtn");
    tap("txt2");
    tap("btn2");
    tap("nextBtn");
    tap("Button_1");
    tap("playerViewBg/CheckBox_1");
    tap("playerViewBg/btn");
    tap("inviteBtn");
    settle();
    EXPECT_FALSE(isOpen(UINAME::PartyFrame));
    EXPECT_EQ(inBackpack(kPotatoes), potatoes - 2);
    EXPECT_EQ(inBackpack(kEggs), 0);

    const Json asked = partiesIn(other.take(263));
    ASSERT_EQ(asked.items().size(), 1u);
    EXPECT_EQ(asked[0]["status"].asString(), "INVITATION");
    EXPECT_EQ(asked[0]["hostId"].asInt(), me);
    const int partyId = asked[0]["id"].asInt();
    other.send(fmt::format("0289 1,{}", partyId));
    settle();
    ASSERT_EQ(SocializeSystem::instance->parties.size(), 1u);

    // With dishes for another party, the slot shows as taken.
    grant(kPotatoes, 2);
    grant(kEggs, 2);
    grant(kSoup, 1);
    tap("partyBtn");
    waitForTouches();
    tap("nextBtn");
    tap("xialaBtn");
    tap("txt2");
    EXPECT_FALSE(view<PartyFrameView>(UINAME::PartyFrame).page()->widget("btn2").isEnabled());
    snapshot("taken");
    tap(Vec2{12, 12});

    const std::int64_t start = SocializeSystem::instance->parties.front().start;
    skipTime(std::chrono::seconds(start) - std::chrono::milliseconds(Clock::millis()) + 1s);
    step(3);
    settle();
    skipTime(2h);
    step(3);
    settle();
    EXPECT_EQ(intimacy(*this, me, other.userId()), 50);
    EXPECT_TRUE(SocializeSystem::instance->parties.empty());

    logInAgain();
    EXPECT_EQ(inBackpack(kEggs), 2) << "only the second pair, which no party took";
    EXPECT_TRUE(SocializeSystem::instance->parties.empty());
    EXPECT_EQ(intimacy(*this, other.userId(), me), 50);
}

}  // namespace
}  // namespace kyv
