#include "actors/npc/Npc.h"
#include "core/MainGame.h"
#include "systems/friends/FriendModel.h"
#include "tests/support/game/Journey.h"
#include "world/GameMap.h"

namespace kyv {
namespace {

constexpr const char* kNeighbour = "13800000002";
constexpr int kFarm = 5;
constexpr int kFarmhouse = 101;
/// Where a new account starts, and a few steps east of it.
constexpr Vec2 kStart{7104, 1984};
constexpr Vec2 kEast{7616, 2240};
/// The farmhouse's door, and where it leads.
constexpr Vec2 kDoor{6464, 1900};
constexpr Vec2 kInside{960, 1216};

/// The other player's figure, where the game shows it.
struct Seen {
    int mapId = 0;
    Vec2 position;
    bool operator==(const Seen&) const = default;
};

std::optional<Seen> seen(int userId) {
    const Npc* avatar = MainGame::instance->getOtherPlayer(userId);
    const auto* map = avatar ? dynamic_cast<const GameMap*>(avatar->parent()) : nullptr;
    return map ? std::optional(Seen{map->mapId, avatar->getPos()}) : std::nullopt;
}

std::ostream& operator<<(std::ostream& out, const Seen& seen) {
    return out << "map " << seen.mapId << " at " << seen.position;
}

void walkOver(Peer& peer, Vec2 point) { peer.send(fmt::format("0001 {},{}", point.x, point.y)); }

TEST_F(Journey, OtherPlayers) {
    enterFarm();
    Peer& neighbour = peer(kNeighbour);
    const int other = neighbour.userId();
    // The journey settles the neighbour's traffic as it settles the game's; the figure takes its time to walk.
    const auto showsUntil = [&](const std::function<bool()>& condition) { return waitUntil(condition); };
    EXPECT_TRUE(showsUntil([&] { return seen(other).has_value(); }));
    EXPECT_EQ(seen(other), (Seen{kFarm, kStart}));

    walkOver(neighbour, kEast);
    // It stops within a step of where it was going.
    const auto arrived = [&] { return seen(other) && seen(other)->position.distanceTo(kEast) < 8; };
    EXPECT_TRUE(showsUntil(arrived)) << seen(other).value_or(Seen{});
    EXPECT_EQ(seen(other)->mapId, kFarm);
    snapshot("neighbour");

    walkOver(neighbour, kDoor);
    EXPECT_TRUE(showsUntil([&] { return seen(other) && seen(other)->mapId == kFarmhouse; }));
    EXPECT_EQ(seen(other), (Seen{kFarmhouse, kInside})) << "through the door";

    logInAgain();
    EXPECT_EQ(seen(other), (Seen{kFarmhouse, kInside})) << "listed while it stays";

    neighbour.quit();
    EXPECT_TRUE(showsUntil([&] { return !seen(other); }));
    EXPECT_EQ(MainGame::instance->getOtherPlayer(other), nullptr);
}

TEST_F(Journey, APeerHearsWhatIsAddressedToItAndAnswers) {
    enterFarm();
    neighboursOff();
    Peer& other = peer(kNeighbour);
    FriendModel::getInstance()->requestFriend(other.userId());
    settle();
    const std::vector<std::string> asked = other.take(122);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_THAT(asked[0], testing::HasSubstr(fmt::format(R"("uid":{})", game().userId)));
    other.send(fmt::format("0126 {}", game().userId));
    EXPECT_TRUE(FriendModel::getInstance()->isHasFriendById(other.userId())) << "told at once";
    EXPECT_THAT(other.take(126), testing::ElementsAre("0126 OK"));
}

}  // namespace
}  // namespace kyv
