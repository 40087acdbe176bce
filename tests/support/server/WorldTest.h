#pragma once

#include "server/rules/fieldwork/Use.h"
#include "tests/support/server/ServerTest.h"

namespace server {

/// A player on the home farm. However a test has changed the world, at its end every grid must agree with the lists
/// that the client is sent, and no request may have been a problem.
class WorldTest : public ServerTest {
public:
    static constexpr int kFarm = 5;
    static constexpr int kHome = 101;

    void SetUp() override { ask("0071 "); }
    void TearDown() override;

    Block blockAt(Cell cell, int mapId = kFarm);
    void goTo(int mapId, Cell cell);
    /// Uses one more of the item, or the tool that is in the backpack. Gives the answers.
    Frames use(int itemId, Cell cell, Facing facing = Facing::Up);
    int inBackpack(int itemId);
    int beauty() { return get("0015 ")["aestheticDegree"].asInt(); }

private:
    void expectGridToMatchLists(const Json& map);
};

}  // namespace server
