#include "tests/journeys/Teammates.h"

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
    for (Building* building : town ? town->getBuildingList() : std::vector<Building*>{}) {
        if (building->buildingId == GatheringPlace::kItemId) {
            return building->getId();
        }
    }
    throw std::runtime_error("the town has no gathering place");
}

}  // namespace

std::string pointOf(MapCell cell) { return fmt::format("{},{}", cell.col * 128 + 64, cell.row * 128 + 64); }

void askFriendship(Journey& journey, Peer& other) {
    journey.tap("Image_tab2");
    journey.tap("TextField__find");
    journey.type(fmt::format("{}ab", other.userId()));
    journey.tap("Image_find");
    journey.settle();
    journey.tap("page/ScrollView_friend/Image_add");
    journey.settle();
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
    input::queueKey(Key::Up, true);
    const bool entered = journey.waitUntil([] { return Journey::game().getCurrentMapId() == kTeamHomeMapId; });
    input::queueKey(Key::Up, false);
    ASSERT_TRUE(entered);
    journey.settle();
    journey.runFor(1);
    EXPECT_EQ(Journey::playerCell(), kHomeArrival);
}

void walkOutOfTheHome(Journey& journey) {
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
    for (int touches = 0; touches < 6 && std::ranges::any_of(kScreens, Journey::isOpen); ++touches) {
        journey.waitForTouches();
        journey.tap(Vec2{30, 30});
        journey.settle();
    }
    ASSERT_FALSE(std::ranges::any_of(kScreens, Journey::isOpen));
}

void inviteIntoTheTeam(Journey& journey, Peer& other) {
    const std::size_t members = SocializeSystem::instance->memberIds.size();
    journey.tap(fmt::format("slot{}", members));
    ASSERT_TRUE(Journey::isOpen(UINAME::TeamInvite));
    journey.settle();
    journey.waitForTouches();
    journey.tap("cell0");
    ASSERT_TRUE(Journey::isOpen(UINAME::TeamNotice));
    journey.waitForTouches();
    journey.tap("yes_btn");
    journey.settle();
    std::vector<std::string> notices = other.take(263);
    std::erase_if(notices, [](const std::string& frame) { return !frame.starts_with("0263 INVITATION,"); });
    ASSERT_EQ(notices.size(), 1u);
    // As its game would on the notice: it asks for its invitations, and accepts the one of the player's team.
    other.send("0291 ");
    const std::vector<std::string> listed = other.take(291);
    ASSERT_EQ(listed.size(), 1u);
    const Json invitations = Json::parse(listed.front().substr(5));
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

}  // namespace kyv::teammates
