#include "actors/npc/Npc.h"
#include "core/MainGame.h"
#include "engine/net/WebSocket.h"
#include "server/core/Request.h"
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

/// Another player, whose game is a bare connection that says where it goes and hears nothing.
class Neighbour : net::WebSocket::Delegate {
public:
    explicit Neighbour(Journey& journey) {
        socket_.init(*this, journey.server().clientSettings()["server"].asString());
        EXPECT_TRUE(journey.waitInRealTime([this] { return socket_.state() == net::WebSocket::State::Open; }));
        socket_.send("1000 " + journey.server().tokenFor(kNeighbour));
    }

    void walkTo(Vec2 point) { socket_.send(fmt::format("0001 {},{}", point.x, point.y)); }
    void quit() { socket_.close(); }

private:
    void onOpen(net::WebSocket&) override {}
    void onMessage(net::WebSocket&, std::string_view) override {}
    void onClose(net::WebSocket&) override {}
    void onError(net::WebSocket&, std::string_view) override {}

    net::WebSocket socket_;
};

int neighbourId(Journey& journey) {
    int userId = 0;
    journey.server().act(kNeighbour, [&](server::Request& request) { userId = request.userId(); });
    return userId;
}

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

TEST_F(Journey, OtherPlayers) {
    enterFarm();
    Neighbour neighbour(*this);
    const int other = neighbourId(*this);
    // What the neighbour does reaches the game over the server, on its own time: each change is waited for.
    const auto showsUntil = [&](const std::function<bool()>& condition) {
        return waitInRealTime([&] {
            step();
            return condition();
        });
    };
    EXPECT_TRUE(showsUntil([&] { return seen(other).has_value(); }));
    EXPECT_EQ(seen(other), (Seen{kFarm, kStart}));

    neighbour.walkTo(kEast);
    // It stops within a step of where it was going.
    const auto arrived = [&] { return seen(other) && seen(other)->position.distanceTo(kEast) < 8; };
    EXPECT_TRUE(showsUntil(arrived)) << seen(other).value_or(Seen{});
    EXPECT_EQ(seen(other)->mapId, kFarm);
    snapshot("neighbour");

    neighbour.walkTo(kDoor);
    EXPECT_TRUE(showsUntil([&] { return seen(other) && seen(other)->mapId == kFarmhouse; }));
    EXPECT_EQ(seen(other), (Seen{kFarmhouse, kInside})) << "through the door";

    logInAgain();
    EXPECT_EQ(seen(other), (Seen{kFarmhouse, kInside})) << "listed while it stays";

    neighbour.quit();
    EXPECT_TRUE(showsUntil([&] { return !seen(other); }));
    EXPECT_EQ(MainGame::instance->getOtherPlayer(other), nullptr);
}

}  // namespace
}  // namespace kyv
