/*
 * Checks the controls of the running game and some of what it does by itself: walking to a tapped
 * cell, zooming by pinch and key, messages sent on timers, and portals between maps. Each test
 * enters the farm first and then acts through touches, keys or direct calls on the game. Tap
 * markers are read from the game's child nodes, and messages are counted by their "SEND" lines in
 * the log.
 */
#include "actors/player/Player.h"
#include "engine/ui/Image.h"
#include "tests/support/game/Journey.h"
#include "world/GameMap.h"

namespace kyv {
namespace {

using testing::ElementsAre;

/// The pictures of the tap markers that show.
std::vector<std::string> markers() {
    std::vector<std::string> names;
    // Looks at direct children only and takes each image among them for a marker, so an empty list
    // means that no marker is showing.
    for (Node* child : MainGame::instance->children()) {
        if (const auto* image = dynamic_cast<ui::Image*>(child)) {
            names.push_back(image->frame()->name);
        }
    }
    return names;
}

TEST_F(Journey, TapToWalk) {
    enterFarm();
    GameMap& map = *game().currentMap;
    const MapCell start = playerCell();
    const MapCell goal{start.col + 2, start.row};
    // Clears the whole way, both ends included, so the walk does not depend on what the farm has
    // there: from column 50 these are 50, 51 and 52.
    for (int col = start.col; col <= goal.col; ++col) {
        map.freeCell(col, start.row);
    }

    tapCell(start.col, start.row);
    EXPECT_THAT(markers(), ElementsAre());

    // A blocked goal gets a different picture and must leave the player idle. The cell is freed
    // again before the real walk.
    map.getMapBlock(goal.col, goal.row)->blocked = true;
    tapCell(goal.col, goal.row);
    EXPECT_THAT(markers(), ElementsAre("Minimap/cilubutong.png"));
    EXPECT_EQ(Player::instance->state, Player::PlayerState::IDLE);

    map.freeCell(goal.col, goal.row);
    tapCell(goal.col, goal.row);
    EXPECT_THAT(markers(), ElementsAre("mainUI/biaoshi.png"));
    snapshot("marker");
    runFor(2);
    EXPECT_EQ(playerCell(), goal);
    EXPECT_THAT(markers(), ElementsAre());

    // The marker's timer must not outlive the world that it was in.
    tapCell(start.col, start.row);
    game().reset();
    step();
    EXPECT_THAT(markers(), ElementsAre());
    waitUntilLoaded();
}

TEST_F(Journey, PinchAndKeysZoom) {
    enterFarm();
    const auto pinch = [this](float fromGap, float toGap) {
        const Vec2 first{800, 600};
        touchDown(first, 0);
        touchDown(first + Vec2{fromGap, 0}, 1);
        touchMove(first + Vec2{toGap, 0}, 1);
        runFor(1);
        // Read while both fingers are still down, because the zoom may move on to a resting value
        // after they leave.
        const float reached = game().zoom;
        touchUp(first + Vec2{toGap, 0}, 1);
        input::queueTouch(0, TouchPhase::Cancelled, first);
        runFor(1);
        return reached;
    };
    // The gap grows from 200 to 260, and 260 / 200 is 1.3. Once released, the zoom comes to rest
    // at 1.5.
    EXPECT_NEAR(pinch(200, 260), 1.3, 0.01);
    EXPECT_EQ(game().zoom, 1.5f);
    // The gap grows fourfold, yet the zoom stops at its upper limit of 2.
    EXPECT_NEAR(pinch(100, 400), 2, 0.01);
    EXPECT_NEAR(pinch(0, 100), 2, 0.01) << "fingers that start on one point give no scale";
    EXPECT_THAT(markers(), ElementsAre());

    pressKey(Key::Home, 16);
    EXPECT_EQ(game().zoom, 1.75f);
    // The view's width is the window's divided by the zoom: 1920 / 1.75 is about 1097.
    EXPECT_FLOAT_EQ(game().visibleRect.right - game().visibleRect.left, 1920 / 1.75f);

    game().initCameraScaleAction(2, 1, 1);
    runFor(0.25f);
    // Halfway from 2 to 1 is 1.5, so the change starts at the given 2 and not at the current 1.75.
    // It is over soon after half a second.
    EXPECT_NEAR(game().zoom, 1.5, 0.01);
    runFor(0.27f);
    EXPECT_EQ(game().zoom, 1);
}

TEST_F(Journey, TheRunningGameAsksOnItsTimersAndChecksOnceAFrame) {
    enterFarm();
    EXPECT_EQ(logCount("SEND BIRDS"), 1);
    EXPECT_EQ(logCount("SEND REFRESH "), 0);
    runFor(3);
    const VisibleRect view = game().visibleRect;
    const auto cell = [](float pixels) { return static_cast<int>(pixels) / kTileSize; };
    // The area asked for is the visible one widened by two cells on each side: a view over columns
    // 40 to 60 asks for 38 to 62.
    EXPECT_THAT(logLinesAfter("SEND REFRESH "),
                ElementsAre(fmt::format("{},{},{},{}", cell(view.left) - 2, cell(view.minY) - 2, cell(view.right) + 2,
                                        cell(view.maxY) + 2)));
    frame(30);
    frame(30);
    EXPECT_EQ(logCount("SEND BIRDS"), 3);
    EXPECT_EQ(logCount("SEND REFRESH "), 2);

    settle();
    const int checks = logCount("SEND DEV_COMMAND");
    // The flag holds back one check and is then spent: the test never clears it, yet the next
    // calls send again. Those two calls fall into one frame and share a single message.
    game().skipTownCheck = true;
    game().addDiamond(0, true);
    settle();
    EXPECT_EQ(logCount("SEND DEV_COMMAND"), checks);
    game().addDiamond(0, true);
    game().addMoney(0, false, true);
    settle();
    EXPECT_EQ(logCount("SEND DEV_COMMAND"), checks + 1);
}

TEST_F(Journey, PortalsLeadToTheirMapsAndNowhereElse) {
    enterFarm();
    const int home = game().getCurrentMapId();
    game().portalTo(game().getNewPortalId());
    game().setCurrentMap(9999);
    EXPECT_EQ(game().getCurrentMapId(), home);

    const auto door =
        std::ranges::find(game().portalTable, kFirstHomeMapId, [](const auto& entry) { return entry.second.mapId; });
    ASSERT_NE(door, game().portalTable.end());
    // A copy, so the portal's values stay readable whatever the change of map does to the table.
    const Portal portal = door->second;
    game().portalTo(portal.id);
    EXPECT_EQ(game().getCurrentMapId(), kFirstHomeMapId);
    EXPECT_EQ(Player::instance->pos, Vec2(portal.x, portal.y));
    // The map left behind can still be looked up, but it must be hidden.
    EXPECT_FALSE(game().getMapById(home)->isVisible());
    EXPECT_TRUE(Player::instance->isShowing());
}

}  // namespace
}  // namespace kyv
