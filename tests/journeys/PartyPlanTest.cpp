#include <cstdlib>
#include <ctime>

#include "engine/core/Clock.h"
#include "engine/io/Json.h"
#include "server/rules/social/Team.h"
#include "systems/game/GameHooks.h"
#include "systems/team/SocializeSystem.h"
#include "tests/journeys/Teammates.h"
#include "tests/support/game/Journey.h"
#include "views/social/PartyFrameView.h"

namespace kyv {
namespace {

using namespace std::chrono_literals;

constexpr const char* kOther = "13800000002";
constexpr int kPotatoes = 14001;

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

/// The player invites the other, a friend, from the team panel's first empty slot, and the other accepts the
/// invitation to the player's team over its own connection.
void invite(Journey& journey, Peer& other) {
    journey.tap(fmt::format("slot{}", SocializeSystem::instance->memberIds.size()));
    ASSERT_TRUE(Journey::isOpen(UINAME::TeamInvite));
    journey.settle();
    journey.waitForTouches();
    journey.snapshot("friends");
    journey.tap("cell0");
    ASSERT_TRUE(Journey::isOpen(UINAME::TeamNotice));
    journey.waitForTouches();
    journey.snapshot("invitation");
    journey.tap("yes_btn");
    journey.settle();
    ASSERT_FALSE(other.take(263).empty()) << "the other hears of the invitation";
    other.send(fmt::format("0264 {},1", SocializeSystem::instance->teamId));
    journey.settle();
    EXPECT_FALSE(Journey::isOpen(UINAME::TeamNotice));
    // A touch beside the invitations closes them, and the panel stays.
    journey.tap(Vec2{12, 12});
    EXPECT_FALSE(Journey::isOpen(UINAME::TeamInvite));
    ASSERT_TRUE(Journey::isOpen(UINAME::Team));
    journey.step(10);
    journey.waitForTouches();
}

// The team is made with touches in the team's home, and the dishes are the new account's baked potatoes, which the
// first level of party asks for.
TEST_F(Journey, Party) {
    setenv("TZ", "CST-8", 1);
    tzset();
    neighboursOff();
    enterFarm();
    Peer& other = peer(kOther);
    const int me = game().userId;
    teammates::becomeFriends(*this, other);
    teammates::walkIntoTheHome(*this);
    teammates::openTheTeamPanel(*this);
    invite(*this, other);
    ASSERT_EQ(SocializeSystem::instance->memberIds.size(), 2u);
    const int potatoes = inBackpack(kPotatoes);
    ASSERT_GE(potatoes, 4) << "two for each of two parties";

    // The fade of walking into the home has gone before the screens are looked at.
    ASSERT_TRUE(waitUntil([] { return !GameHooks::instance->fadeInProgress; }));
    // From the panel's button, which the sample's script gives it.
    tap("partyBtn");
    ASSERT_TRUE(isOpen(UINAME::PartyFrame));
    waitForTouches();
    tap("Button_1");
    runFor(1);
    snapshot("dishes");
    tap("nextBtn");
    tap("xialaBtn");
    tap("txt2");
    tap("btn2");
    step(2);
    snapshot("tomorrow-at-19");
    tap("nextBtn");
    tap("Button_1");
    tap("playerViewBg/CheckBox_1");
    tap("playerViewBg/btn");
    step(2);
    snapshot("invited");
    tap("inviteBtn");
    settle();
    EXPECT_FALSE(isOpen(UINAME::PartyFrame));
    EXPECT_EQ(inBackpack(kPotatoes), potatoes - 2);

    // The other is asked, and says yes.
    const Json asked = partiesIn(other.take(263));
    ASSERT_EQ(asked.items().size(), 1u);
    EXPECT_EQ(asked[0]["status"].asString(), "INVITATION");
    EXPECT_EQ(asked[0]["hostId"].asInt(), me);
    const int partyId = asked[0]["id"].asInt();
    other.send(fmt::format("0289 1,{}", partyId));
    settle();
    ASSERT_EQ(SocializeSystem::instance->parties.size(), 1u);
    const std::int64_t start = SocializeSystem::instance->parties.front().start;
    const std::time_t startTime = start;
    std::tm local{};
    localtime_r(&startTime, &local);
    EXPECT_EQ(local.tm_hour, 19);

    // With dishes for another party, the slot shows as taken.
    tap("partyBtn");
    waitForTouches();
    tap("Button_1");
    tap("nextBtn");
    tap("xialaBtn");
    tap("txt2");
    EXPECT_FALSE(view<PartyFrameView>(UINAME::PartyFrame).page()->widget("btn2").isEnabled());
    snapshot("taken");
    tap(Vec2{12, 12});
    tap(Vec2{12, 12});
    EXPECT_FALSE(isOpen(UINAME::Team));

    skipTime(std::chrono::seconds(start) - std::chrono::milliseconds(Clock::millis()) + 1s);
    step(3);
    settle();
    // The HUD's note of the running party hangs beside the party button, clear of the button's own label.
    const Rect note = showing("party_time_img").worldBox();
    for (const char* beside : {"partyMark", "mailbox"}) {
        EXPECT_FALSE(note.intersects(showing(beside).worldBox())) << beside;
    }
    snapshot("running");
    skipTime(1h + 1min);
    step(3);
    settle();
    EXPECT_EQ(intimacy(*this, me, other.userId()), 200);
    EXPECT_TRUE(SocializeSystem::instance->parties.empty());

    logInAgain();
    EXPECT_EQ(inBackpack(kPotatoes), potatoes - 2) << "only the first party took its dishes";
    EXPECT_TRUE(SocializeSystem::instance->parties.empty());
    EXPECT_EQ(intimacy(*this, other.userId(), me), 200);
}

}  // namespace
}  // namespace kyv
