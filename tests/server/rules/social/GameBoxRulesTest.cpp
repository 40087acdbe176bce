#include <fmt/format.h>

#include "tests/support/server/ServerTest.h"

namespace server {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Two players, each on a connection of their own. Both begin on their farm at (7104, 1984).
class GameBoxRules : public ServerTest {
protected:
    void TearDown() override { EXPECT_EQ(local->problems(), Frames{}); }

    std::optional<Socket>& logIn(std::optional<Socket>& socket, std::string_view account) {
        socket.emplace(*this, setting("server"));
        socket->send("1000 " + local->tokenFor(account));
        drain(*socket);
        return socket;
    }

    /// What the socket has been sent before the answer to a request that it sends now.
    Frames drain(Socket& socket) {
        const std::string echo = fmt::format("0072 {}", ++echoes_);
        socket.send(echo);
        return until(socket, echo);
    }

    /// What the socket is sent up to that frame, which is left out.
    static Frames until(Socket& socket, std::string_view last) {
        Frames frames;
        while (std::ranges::find(frames, last) == frames.end() && !socket.isClosed()) {
            std::ranges::move(socket.receive(1), std::back_inserter(frames));
        }
        std::erase(frames, last);
        return frames;
    }

    int userIdOf(std::string_view account) {
        int userId = 0;
        local->act(account, [&](Request& request) { userId = request.userId(); });
        return userId;
    }

    std::string record(std::string_view account, int mapId, int x, int y) {
        return fmt::format(R"({{"mapIndex":{},"uid":{},"cardId":1,"position":{{"x":{},"y":{}}}}})", mapId,
                           userIdOf(account), x, y);
    }

    std::optional<Socket> ann;
    std::optional<Socket> bob;

private:
    int echoes_ = 0;
};

TEST_F(GameBoxRules, PlayersSeeEachOtherEnterWalkTravelAndLeave) {
    logIn(ann, "ann");
    logIn(bob, "bob");
    EXPECT_THAT(drain(*ann), ElementsAre("0227 " + record("bob", 5, 7104, 1984)));
    bob->send("0233 ");
    EXPECT_THAT(drain(*bob), ElementsAre("0233 [" + record("ann", 5, 7104, 1984) + "]"));

    bob->send("0001 6400,2100");
    drain(*bob);
    EXPECT_THAT(drain(*ann), ElementsAre("0229 " + record("bob", 5, 6400, 2100)));
    // Onto the farmhouse's door.
    bob->send("0001 6464,1900");
    drain(*bob);
    EXPECT_THAT(drain(*ann),
                ElementsAre(fmt::format(R"(0237 {{"mapIndex":101,"uid":{},"position":{{"x":960,"y":1216}}}})",
                                        userIdOf("bob"))));
    ann->send("0233 ");
    EXPECT_THAT(drain(*ann), ElementsAre("0233 [" + record("bob", 101, 960, 1216) + "]"));

    bob.reset();
    EXPECT_THAT(until(*ann, fmt::format("0230 {}", userIdOf("bob"))), IsEmpty());
    ann->send("0233 ");
    EXPECT_THAT(drain(*ann), ElementsAre("0233 []"));
}

TEST_F(GameBoxRules, OnlyTheFirstConnectionOfAnAccountEntersAndOnlyTheLastLeaves) {
    logIn(ann, "ann");
    logIn(bob, "bob");
    drain(*ann);
    std::optional<Socket> again;
    logIn(again, "bob");
    EXPECT_THAT(drain(*ann), IsEmpty());
    bob.reset();
    // Asked for an account that has no connection, a walk shows nobody.
    local->ask("carl", "0001 6400,2100");
    again->send("0001 6300,2000");
    drain(*again);
    EXPECT_THAT(drain(*ann), ElementsAre("0229 " + record("bob", 5, 6300, 2000)));
}

}  // namespace
}  // namespace server
