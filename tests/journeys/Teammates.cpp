/*
 * Plays both sides of the team journeys: the player acts through touches, keys and walking on the
 * game's own screens, the other through frames on its own connection. The steps build on one
 * another, from friendship through the walk into the team's home and its panel to invitation and
 * parties. The sides meet where a helper takes the notice that the player's touches caused, reads
 * an id from it and answers with that id. A failed ASSERT returns only from the helper it stands
 * in, so a caller that depends on the step has to check for it.
 */
#include "tests/journeys/Teammates.h"

#include "engine/core/Clock.h"
#include "engine/io/Json.h"
#include "engine/scene/Input.h"
#include "systems/team/SocializeSystem.h"
#include "tests/journeys/Errands.h"
#include "world/GameMap.h"
#include "world/objects/buildings/GatheringPlace.h"

namespace kyv::teammates {
namespace {

/// The id of the town's gathering place, the same in every account's town.
int gatheringPlaceId() {
    const GameMap* town = Journey::game().getMapById(errands::kTownMapId);
    // A town that is not there counts as one without buildings, so both cases end in the throw
    // below.
    for (Building* building : town ? town->getBuildingList() : std::vector<Building*>{}) {
        if (building->buildingId == GatheringPlace::kItemId) {
            return building->getId();
        }
    }
    throw std::runtime_error("the town has no gathering place");
}

/// The parties that the other player is asked to and has not answered, in the last notice of parties that it heard.
std::vector<int> partiesAskedOf(Peer& other) {
    std::vector<int> asked;
    const std::vector<std::string> frames = other.take(263);
    // Searched from the back, since an earlier notice may still show a party as unanswered.
    const auto last = std::ranges::find_if(frames.rbegin(), frames.rend(),
                                           [](const std::string& frame) { return frame.starts_with("0263 PARTY,"); });
    if (last != frames.rend()) {
        // The head "0263 PARTY," is 11 characters long; the rest of the frame is JSON.
        const Json record = Json::parse(last->substr(11));
        for (const Json& party : record["partyList"].items()) {
            if (party["status"].asString() == "INVITATION") {
                asked.push_back(party["id"].asInt());
            }
        }
    }
    return asked;
}

}  // namespace

// Cells are 128 pixels wide and high, so cell 35,24 gives "4544,3136".
std::string pointOf(MapCell cell) { return fmt::format("{},{}", cell.col * 128 + 64, cell.row * 128 + 64); }

void askFriendship(Journey& journey, Peer& other) {
    journey.tap("Image_tab2");
    journey.tap("TextField__find");
    journey.type(fmt::format("{}ab", other.userId()));
    journey.tap("Image_find");
    journey.settle();
    journey.tap("page/ScrollView_friend/Image_add");
    journey.settle();
    // Exactly this one toast may be waiting, so one left over from an earlier step fails here.
    EXPECT_THAT(journey.takeToasts(), testing::ElementsAre("已发送添加请求！"));
    ASSERT_EQ(other.take(122).size(), 1u);
    other.send(fmt::format("0126 {}", Journey::game().userId));
}

void openFriends(Journey& journey) {
    journey.tap("townBtn");
    ASSERT_TRUE(Journey::isOpen(UINAME::PlayerInfo));
    journey.tap("Image_haoyou");
    ASSERT_TRUE(Journey::isOpen(UINAME::Friend));
    journey.waitForTouches();
}

void becomeFriends(Journey& journey, Peer& other) {
    ASSERT_NO_FATAL_FAILURE(openFriends(journey));
    askFriendship(journey, other);
    // A touch on the veil around the window closes the screen.
    journey.tap(Vec2{30, 30});
    journey.settle();
}

void walkIntoTheHome(Journey& journey) {
    if (Journey::game().getCurrentMapId() != errands::kTownMapId) {
        journey.walkTo(errands::kTownGate);
        ASSERT_EQ(Journey::game().getCurrentMapId(), errands::kTownMapId);
    }
    journey.walkTo(kBelowTheGatheringPlace);
    journey.snapshot("gathering-place");
    // The key stays down until the map changes, and is let go before the check, so that a failure
    // does not leave it pressed.
    input::queueKey(Key::Up, true);
    const bool entered = journey.waitUntil([] { return Journey::game().getCurrentMapId() == kTeamHomeMapId; });
    input::queueKey(Key::Up, false);
    ASSERT_TRUE(entered);
    journey.settle();
    journey.runFor(1);
    EXPECT_EQ(Journey::playerCell(), kHomeArrival);
}

void walkOutOfTheHome(Journey& journey) {
    // Stops one cell above the way out, at row 47, so that the held Down key makes the last step.
    journey.walkTo({kWayOut.col, kWayOut.row - 1});
    input::queueKey(Key::Down, true);
    const bool left = journey.waitUntil([] { return Journey::game().getCurrentMapId() == errands::kTownMapId; });
    input::queueKey(Key::Down, false);
    ASSERT_TRUE(left);
    journey.settle();
    journey.runFor(1);
}

void openTheTeamPanel(Journey& journey) {
    journey.approach(kCheckIn);
    journey.take(kCheckIn);
    journey.settle();
    ASSERT_TRUE(Journey::isOpen(UINAME::Team));
    journey.step(10);
    journey.waitForTouches();
}

void closeTheTeamScreens(Journey& journey) {
    constexpr std::array kScreens{UINAME::TeamNotice, UINAME::TeamInvite,      UINAME::TeamMember,
                                  UINAME::TeamPlayer, UINAME::TeamInformation, UINAME::Team};
    // Does nothing when no screen is open. The bound of six, one touch for each listed screen,
    // ends the loop if a screen refuses to close.
    for (int touches = 0; touches < 6 && std::ranges::any_of(kScreens, Journey::isOpen); ++touches) {
        journey.waitForTouches();
        journey.tap(Vec2{30, 30});
        journey.settle();
    }
    ASSERT_FALSE(std::ranges::any_of(kScreens, Journey::isOpen));
}

void inviteIntoTheTeam(Journey& journey, Peer& other) {
    // Slots count from 0, so the number of members names the first empty one: a player alone taps
    // slot1.
    const std::size_t members = SocializeSystem::instance->memberIds.size();
    journey.tap(fmt::format("slot{}", members));
    ASSERT_TRUE(Journey::isOpen(UINAME::TeamInvite));
    journey.settle();
    journey.waitForTouches();
    // The first row is taken unseen, so the other has to be the first friend listed.
    journey.tap("cell0");
    ASSERT_TRUE(Journey::isOpen(UINAME::TeamNotice));
    journey.waitForTouches();
    journey.tap("yes_btn");
    journey.settle();
    std::vector<std::string> notices = other.take(263);
    // Other team notices, such as those of parties, come under the same number and are dropped.
    std::erase_if(notices, [](const std::string& frame) { return !frame.starts_with("0263 INVITATION,"); });
    ASSERT_EQ(notices.size(), 1u);
    // As its game would on the notice: it asks for its invitations, and accepts the one of the player's team.
    other.send("0291 ");
    const std::vector<std::string> listed = other.take(291);
    ASSERT_EQ(listed.size(), 1u);
    const Json invitations = Json::parse(listed.front().substr(5));
    // With a single invitation listed, the first can only be the player's; another still open
    // would stop the test here.
    ASSERT_EQ(invitations.items().size(), 1u);
    other.send(fmt::format("0264 {},1", invitations[0]["teamId"].asInt()));
    journey.settle();
    // Back to the panel, which the joined member now fills.
    if (Journey::isOpen(UINAME::TeamInvite)) {
        journey.waitForTouches();
        journey.tap(Vec2{30, 30});
        journey.settle();
    }
}

void walkPeerIntoTheHome(Journey& journey, Peer& other) {
    other.send("0001 " + pointOf(errands::kTownGate));
    other.send("0001 " + pointOf({kBelowTheGatheringPlace.col, kBelowTheGatheringPlace.row - 1}));
    other.send(fmt::format("0273 {},{}", errands::kTownMapId, gatheringPlaceId()));
    other.send("0275 ");
    journey.settle();
}

void planAParty(Journey& journey, Peer& other, int day, int hour) {
    using namespace std::chrono_literals;
    journey.tap("partyBtn");
    ASSERT_TRUE(Journey::isOpen(UINAME::PartyFrame));
    journey.waitForTouches();
    journey.tap("Button_1");
    journey.tap("nextBtn");
    // The list of days is opened only for a day other than the first.
    if (day != 1) {
        journey.tap("xialaBtn");
        journey.tap(fmt::format("txt{}", day));
    }
    journey.tap(fmt::format("btn{}", hour));
    journey.step(2);
    journey.tap("nextBtn");
    journey.tap("Button_1");
    journey.tap("playerViewBg/CheckBox_1");
    journey.tap("playerViewBg/btn");
    journey.step(2);
    journey.tap("inviteBtn");
    journey.settle();
    ASSERT_FALSE(Journey::isOpen(UINAME::PartyFrame));
    // Parties answered earlier no longer count as asked, so a second plan finds just its own id,
    // provided each one before it was answered.
    const std::vector<int> asked = partiesAskedOf(other);
    ASSERT_EQ(asked.size(), 1u) << "the other is asked to the new party alone";
    other.send(fmt::format("0289 1,{}", asked.front()));
    journey.settle();
}

void holdTheParties(Journey& journey) {
    using namespace std::chrono_literals;
    // The time left until that second, never below zero: at 5,000 ms, second 65 gives 60,000 ms
    // and second 3 gives 0.
    const auto until = [](std::int64_t seconds) {
        return std::max(
            std::chrono::milliseconds(std::chrono::seconds(seconds)) - std::chrono::milliseconds(Clock::millis()),
            std::chrono::milliseconds(0));
    };
    const std::vector<PartyRunningInfo>& parties = SocializeSystem::instance->parties;
    for (std::size_t held = 0; held < 9 && !parties.empty(); ++held) {
        // A copy, because the list behind the reference changes as the clock moves on, and the end
        // is still needed then.
        const PartyRunningInfo party = parties.front();
        journey.skipTime(until(party.start) + 1s);
        journey.step(3);
        journey.settle();
        // Measured anew from the moved clock, so only the rest of the party is skipped, plus a
        // minute to be past its end.
        journey.skipTime(until(party.end) + 1min);
        journey.step(3);
        journey.settle();
    }
    ASSERT_TRUE(parties.empty()) << "every party is over";
}

}  // namespace kyv::teammates
