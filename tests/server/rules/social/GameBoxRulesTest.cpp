/*
 * Checks what connected players are told about each other as they enter, walk, change maps and
 * leave. Frames are compared as exact text, so record() has to write its fields in the server's
 * order. ann is mostly the one who listens, and bob's own answers are read off in between to keep
 * his later matches exact.
 */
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

    std::string record(std::string_view account, int mapId, int x, int y) {
        return fmt::format(R"({{"mapIndex":{},"uid":{},"cardId":1,"position":{{"x":{},"y":{}}}}})", mapId,
                           userIdOf(account), x, y);
    }

    std::optional<Socket> ann;
    std::optional<Socket> bob;
};

TEST_F(GameBoxRules, PlayersSeeEachOtherEnterWalkTravelAndLeave) {
    logIn(ann, "ann");
    logIn(bob, "bob");
    EXPECT_THAT(ann->heard(), ElementsAre("0227 " + record("bob", 5, 7104, 1984)));
    // The list leaves out the one who asks: bob gets ann alone.
    bob->send("0233 ");
    EXPECT_THAT(bob->heard(), ElementsAre("0233 [" + record("ann", 5, 7104, 1984) + "]"));

    bob->send("0001 6400,2100");
    bob->heard();
    EXPECT_THAT(ann->heard(), ElementsAre("0229 " + record("bob", 5, 6400, 2100)));
    // Onto the farmhouse's door.
    bob->send("0001 6464,1900");
    bob->heard();
    // A step that ends on the door is told once, as a change of map with the new position, and not
    // as a walk as well.
    EXPECT_THAT(ann->heard(),
                ElementsAre(fmt::format(R"(0237 {{"mapIndex":101,"uid":{},"position":{{"x":960,"y":1216}}}})",
                                        userIdOf("bob"))));
    // Players on other maps are listed too: ann is still on map 5.
    ann->send("0233 ");
    EXPECT_THAT(ann->heard(), ElementsAre("0233 [" + record("bob", 101, 960, 1216) + "]"));

    bob.reset();
    EXPECT_THAT(ann->until(fmt::format("0230 {}", userIdOf("bob"))), IsEmpty());
    ann->send("0233 ");
    EXPECT_THAT(ann->heard(), ElementsAre("0233 []"));
}

TEST_F(GameBoxRules, OnlyTheFirstConnectionOfAnAccountEntersAndOnlyTheLastLeaves) {
    logIn(ann, "ann");
    logIn(bob, "bob");
    ann->heard();
    std::optional<Socket> again;
    logIn(again, "bob");
    EXPECT_THAT(ann->heard(), IsEmpty());
    bob.reset();
    // Asked for an account that has no connection, a walk shows nobody.
    local->ask("carl", "0001 6400,2100");
    again->send("0001 6300,2000");
    again->heard();
    // This one exact match covers three things: closing bob's first socket announced no leaving,
    // carl's walk was not shown, and the remaining connection still shows bob's.
    EXPECT_THAT(ann->heard(), ElementsAre("0229 " + record("bob", 5, 6300, 2000)));
}

}  // namespace
}  // namespace server
