#include "actors/player/Player.h"
#include "actors/player/Reach.h"
#include "tests/support/game/Journey.h"
#include "world/GameMap.h"

namespace kyv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr MapCell kHomeDoor{50, 14};
constexpr MapCell kHomeExit{7, 10};
constexpr MapCell kEastGate{78, 24};
constexpr int kMeadowMapId = 6;
constexpr int kKitchen = 22009;

TEST_F(Journey, Walk) {
    enterFarm();
    const Player& player = *Player::instance;
    snapshot("start");

    // The stick, then the keys: 500 pixels a second.
    const Vec2 stick = screenCenter(showing("Image_yaogan"));
    Vec2 from = player.pos;
    touchDown(stick);
    touchMove(stick + Vec2{150, 0});
    runFor(1);
    touchUp(stick + Vec2{150, 0});
    step();
    EXPECT_NEAR(player.pos.x - from.x, 500, 20);
    EXPECT_EQ(player.pos.y, from.y);
    EXPECT_EQ(player.state, Player::PlayerState::IDLE);
    from = player.pos;
    pressKey(Key::Down, 30);
    EXPECT_NEAR(player.pos.y - from.y, 250, 10);

    tapCell(53, 16);
    runFor(2);
    EXPECT_EQ(playerCell(), (MapCell{53, 16}));

    // Into the house, where a diagonal slides along the left wall.
    walkTo(kHomeDoor);
    EXPECT_EQ(game().getCurrentMapId(), kFirstHomeMapId);
    runFor(1);
    snapshot("home");
    walkTo({1, 6});
    from = player.pos;
    input::queueKey(Key::Left, true);
    pressKey(Key::Down, 20);
    input::queueKey(Key::Left, false);
    step();
    EXPECT_GT(player.pos.y - from.y, 100);
    EXPECT_NEAR(player.pos.x, kTileSize + 53, 4);

    runFor(3);
    from = player.pos;
    logInAgain();
    EXPECT_EQ(game().getCurrentMapId(), kFirstHomeMapId);
    EXPECT_LT(player.pos.distanceTo(from), 2);

    // The door shows above the quick bag, and a tap on it leads out.
    walkTo({kHomeExit.col, kHomeExit.row - 1});
    snapshot("door");
    tapCell(kHomeExit.col, kHomeExit.row);
    runFor(2);
    EXPECT_EQ(game().getCurrentMapId(), kHomeFarmMapId);
    EXPECT_EQ(playerCell(), (MapCell{kHomeDoor.col, kHomeDoor.row + 1}));

    // On to the next map. The server's answers must never pull the avatar back.
    walkTo(kEastGate);
    EXPECT_EQ(game().getCurrentMapId(), kMeadowMapId);
    from = player.pos;
    input::queueKey(Key::Right, true);
    for (int frame = 0; frame < 240; ++frame) {
        const float before = player.pos.x;
        step();
        ASSERT_GE(player.pos.x, before) << "in frame " << frame;
    }
    input::queueKey(Key::Right, false);
    EXPECT_GT(player.pos.x - from.x, 1000);
    runFor(3);
    snapshot("meadow");

    from = player.pos;
    logInAgain();
    EXPECT_EQ(game().getCurrentMapId(), kMeadowMapId);
    EXPECT_LT(player.pos.distanceTo(from), 2);
    EXPECT_THAT(server().refusals(), IsEmpty());
}

TEST_F(Journey, TheCompassLeadsAcrossMaps) {
    enterFarm();
    Player& player = *Player::instance;
    const auto arrive = [&] { return waitUntil([&] { return player.state == Player::PlayerState::IDLE; }, 3000); };
    walkTo(kHomeDoor);

    ASSERT_TRUE(player.setCompassTarget(kKitchen));
    EXPECT_EQ(player.state, Player::PlayerState::PATHFINDING);
    runFor(2);
    EXPECT_TRUE(player.compassSprite->isVisible());
    snapshot("way");
    ASSERT_TRUE(arrive());
    EXPECT_EQ(game().getCurrentMapId(), kHomeFarmMapId);
    EXPECT_LE(player.pos.distanceTo(reach::centreOf({68, 23})), 180);
    EXPECT_FALSE(player.compassSprite->isVisible());

    // A tutorial's finder ends beside what it has found, facing it.
    player.findNearestFreshWater();
    ASSERT_TRUE(arrive());
    step(2);
    const MapCell faced = reach::ahead(playerCell(), player.faceDir);
    EXPECT_TRUE(game().currentMap->getMapBlock(faced.col, faced.row)->isWater()) << faced;

    // Land that has not been bought cannot be reached, and a tap overrules a search that is under way.
    takeToasts();
    ASSERT_TRUE(player.setCompassTarget(kHomeFarmMapId, 46, 61, true, false, false));
    step(2);
    EXPECT_THAT(takeToasts(), ElementsAre("路被堵死了走不过去！"));
    EXPECT_EQ(player.state, Player::PlayerState::IDLE);
    walkTo({56, 17});
    touchDown(cellOnScreen(58, 17));
    ASSERT_TRUE(player.setCompassTarget(kKitchen));
    touchUp(cellOnScreen(58, 17));
    ASSERT_TRUE(arrive());
    EXPECT_EQ(playerCell(), (MapCell{58, 17}));
}

}  // namespace
}  // namespace kyv
