#include <cstdlib>
#include <ctime>

#include "actors/player/Player.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "server/rules/belongings/Belongings.h"
#include "server/rules/social/Recycle.h"
#include "systems/team/SocializeSystem.h"
#include "tests/journeys/Errands.h"
#include "tests/journeys/Teammates.h"

namespace kyv {
namespace {

using namespace std::chrono_literals;

/// A neighbour whom the journey plays: a new teammate of a neighbour is already a friend of the first tier.
constexpr const char* kDecoratingNeighbour = "neighbour-1";
constexpr int kScarecrow = 26001;
constexpr int kWoodenSign = 26003;
constexpr int kDecoratorsShovel = 13001;
/// The work bench's wooden sign, of six pieces of wood.
constexpr int kWoodenSignRecipe = 40;
/// Free ground of the team's home, beside the path above its way out.
constexpr MapCell kBesideThePath{26, 44};
constexpr MapCell kOtherSideOfThePath{19, 44};

/// The 1-based slot of the first stack of the item in the other player's backpack, as its frames name it; 0 for none.
int slotOf(Journey& journey, const Peer& other, int itemId) {
    int found = 0;
    journey.server().act(other.account(), [&](server::Request& request) {
        const server::Backpack& backpack = request.read<server::Backpack>();
        for (int slot = 0; slot < server::Backpack::kMaxSlots && found == 0; ++slot) {
            if (const server::Stack* stack = backpack.at(slot); stack && stack->itemId == itemId) {
                found = slot + 1;
            }
        }
    });
    return found;
}

/// What the player's recycle box holds, as the server keeps it.
std::size_t entriesKept(Journey& journey) {
    std::size_t count = 0;
    journey.server().act(Journey::kAccount,
                         [&](server::Request& request) { count = request.read<server::TeamRecycle>().entries.size(); });
    return count;
}

/// The other player makes a wooden sign at its work bench with its own wood, and takes it when it is done.
void makeASign(Journey& journey, Peer& other) {
    other.send(fmt::format("0008 -1,{},1,-1,-1", kWoodenSignRecipe));
    const std::vector<std::string> started = other.take(8);
    ASSERT_EQ(started.size(), 1u);
    ASSERT_NE(started.front(), "0008 ERROR");
    journey.skipTime(15s);
    other.send(fmt::format("0009 {}", started.front().substr(5)));
    ASSERT_NE(slotOf(journey, other, kWoodenSign), 0) << "the sign is made";
}

/// As a guest in the player's home, the other stands beside the cell, places the ornament there and takes it up again
/// with its shovel.
void decorate(Journey& journey, Peer& other, int ornament, MapCell cell) {
    const int slot = slotOf(journey, other, ornament);
    ASSERT_NE(slot, 0) << ornament;
    other.send("0001 " + teammates::pointOf({cell.col, cell.row + 1}));
    other.send(fmt::format("0003 {},{},{},0", slot, cell.col, cell.row));
    EXPECT_EQ(slotOf(journey, other, ornament), 0) << "placed";
    other.send(fmt::format("0003 {},{},{},0", slotOf(journey, other, kDecoratorsShovel), cell.col, cell.row));
    journey.settle();
}

void closeTheRecycleBox(Journey& journey) {
    journey.tap(Vec2{12, 12});
    journey.settle();
}

TEST_F(Journey, TeamRecycle) {
    setenv("TZ", "CST-8", 1);
    tzset();
    enterFarm();
    neighboursOff();
    Peer& mate = peer(kDecoratingNeighbour);

    // The mailbox by the gate, which the first missions open; then a rod and worms from the town's shops.
    ASSERT_NO_FATAL_FAILURE(errands::playTheFirstMissions(*this));
    ASSERT_NO_FATAL_FAILURE(errands::unlockTheMailbox(*this));
    walkTo(errands::kTownGate);
    ASSERT_EQ(game().getCurrentMapId(), errands::kTownMapId);
    errands::buyAt(*this, errands::kSmithCounter, errands::kRod, 1);
    errands::buyAt(*this, errands::kSeedCounter, errands::kWorm, 1);
    walkTo(errands::kFarmGate);
    errands::baitTheRod(*this);

    // With the line out, the recycle box will not sort the backpack.
    selectTool(errands::kRod);
    approach(errands::kPond);
    errands::pressTool(*this);
    ASSERT_EQ(Player::instance->state, Player::PlayerState::FISHING);
    errands::openMailbox(*this);
    tap("zev回收");
    settle();
    ASSERT_TRUE(isOpen(UINAME::TeamRecycle));
    waitForTouches();
    EXPECT_EQ(textOf("recycleAmount"), "0");
    takeToasts();
    tap("sort_btn");
    EXPECT_THAT(takeToasts(), testing::Contains("钓鱼中不能整理包袱！"));
    closeTheRecycleBox(*this);
    errands::pressTool(*this);
    ASSERT_TRUE(waitUntil([] { return Player::instance->state == Player::PlayerState::IDLE; }, 60 * 20))
        << "the line is in";

    // The other joins the player's team, and one party brings it close enough to decorate the player's home.
    ASSERT_NO_FATAL_FAILURE(teammates::becomeFriends(*this, mate));
    ASSERT_NO_FATAL_FAILURE(teammates::walkIntoTheHome(*this));
    ASSERT_NO_FATAL_FAILURE(teammates::openTheTeamPanel(*this));
    ASSERT_NO_FATAL_FAILURE(teammates::inviteIntoTheTeam(*this, mate));
    ASSERT_NO_FATAL_FAILURE(teammates::planAParty(*this, mate, 2, 2));
    teammates::closeTheTeamScreens(*this);
    ASSERT_NO_FATAL_FAILURE(teammates::holdTheParties(*this));
    teammates::openTheTeamPanel(*this);
    tap("slot1");
    ASSERT_TRUE(isOpen(UINAME::TeamMember));
    settle();
    waitForTouches();
    tap("permit2");
    settle();
    teammates::closeTheTeamScreens(*this);

    // The other makes a sign, comes in by its own gathering place, looks into the player's mirror, and places and takes
    // up again its scarecrow and its sign, which go to the player's recycle box.
    ASSERT_NO_FATAL_FAILURE(makeASign(*this, mate));
    teammates::walkPeerIntoTheHome(*this, mate);
    mate.send(fmt::format("0272 {}", game().userId));
    EXPECT_THAT(mate.take(272), testing::ElementsAre("0272 OK"));
    ASSERT_NO_FATAL_FAILURE(decorate(*this, mate, kScarecrow, kBesideThePath));
    ASSERT_NO_FATAL_FAILURE(decorate(*this, mate, kWoodenSign, kOtherSideOfThePath));
    ASSERT_EQ(entriesKept(*this), 2u);

    // The player takes the scarecrow back alone, then the rest at once.
    const int scarecrows = inBackpack(kScarecrow);
    errands::openMailbox(*this);
    tap("zev回收");
    settle();
    ASSERT_TRUE(isOpen(UINAME::TeamRecycle));
    waitForTouches();
    EXPECT_EQ(textOf("recycleAmount"), "2");
    snapshot("recycle");
    tap(*showing<ui::ScrollView>("recycle_scroll").inner().childByName("cell0"));
    settle();
    EXPECT_EQ(inBackpack(kScarecrow), scarecrows + 1);
    EXPECT_EQ(inBackpack(kWoodenSign), 0);
    EXPECT_EQ(textOf("recycleAmount"), "1");
    tap("recycle_btn");
    settle();
    EXPECT_EQ(inBackpack(kWoodenSign), 1);
    EXPECT_EQ(textOf("recycleAmount"), "0");
    snapshot("taken-back");
    closeTheRecycleBox(*this);
    EXPECT_EQ(entriesKept(*this), 0u);

    logInAgain();
    EXPECT_EQ(inBackpack(kScarecrow), scarecrows + 1);
    EXPECT_EQ(inBackpack(kWoodenSign), 1);
    EXPECT_TRUE(SocializeSystem::instance->recycleEntries.empty());
}

}  // namespace
}  // namespace kyv
