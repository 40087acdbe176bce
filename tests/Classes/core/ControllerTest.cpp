#include "core/GameApplication.h"
#include "core/InputManager.h"
#include "core/KyvLog.h"
#include "core/Zoom.h"
#include "engine/io/Files.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Stage.h"
#include "tests/support/game/ModelTest.h"
#include "world/GameMap.h"

namespace kyv {
namespace {

using Controller = test::ModelTest;
using Launch = test::Harness;
using testing::ElementsAre;

TEST(Zoom, APinchSettlesOnTheNearestLevel) {
    const std::pair<float, float> cases[] = {{0.1f, 0.5f}, {0.625f, 0.75f}, {0.86f, 0.75f}, {1.24f, 1},
                                             {1.3f, 1.5f}, {1.75f, 2},      {9, 2}};
    for (const auto& [zoom, level] : cases) {
        EXPECT_EQ(nearestZoomLevel(zoom), level) << zoom;
    }
}

TEST_F(Controller, TheViewStaysInsideTheMapAndCentresOneThatIsSmaller) {
    const Ref<GameMap> map = GameMap::create();
    map->setGridSize(20, 30);
    game().currentMap = map;
    game().createCameras();
    const struct {
        float zoom;
        Vec2 wanted;
        Vec2 center;
    } cases[] = {
        {1, {1200, 2000}, {1200, 2000}}, {1, {10, 10}, {960, 540}},      {1, {2500, 3800}, {1600, 3300}},
        {2, {10, 3800}, {480, 3570}},    {0.5f, {10, 10}, {1280, 1080}},
    };
    for (const auto& [zoom, wanted, center] : cases) {
        game().zoom = zoom;
        game().cameraCenter = wanted;
        game().updateCamera();
        EXPECT_EQ(game().cameraCenter, center);
        const Vec2 corner = center + Vec2{-960, 540} / zoom;
        EXPECT_EQ(game().screenToMap({0, 0}), corner);
        EXPECT_EQ(game().worldCamera->screenToWorld({0, 0}), Vec2(corner.x, -corner.y));
    }
}

TEST_F(Controller, IdsAreTheLowestFreeAndAPortalKeepsItsCell) {
    for (const int id : {1, 2, 4}) {
        game().addPortal(id, 5, 0, 0, -1, true);
    }
    EXPECT_EQ(game().getNewPortalId(), 3);
    game().getPortal(2)->col = 7;
    game().addPortal(2, 6, 100, 200, 1, true);
    EXPECT_EQ(std::tuple(game().getPortal(2)->mapId, game().getPortal(2)->col), std::tuple(6, 7));

    game().createMap(20001, 0, true);
    EXPECT_EQ(game().getNewFlexibleMapId(), 20001) << "a flexible map needs a template";
    EXPECT_THAT(sent(), ElementsAre());
}

TEST_F(Controller, APackageTableIsReplacedWhole) {
    game().initMoveCollisionData(R"([{"id": 1, "width": 5}, {"id": 2, "high": 3}, {"id": 1, "offsetX": -4}])");
    ASSERT_EQ(game().getMoveCollisionInfoMap().size(), 2u);
    const MoveCollisionInfo first = game().getMoveCollisionInfoMap().at(1);
    EXPECT_EQ(std::pair(first.offsetX, first.width), std::pair(-4, 0));
    game().initMoveCollisionData("[{");
    EXPECT_TRUE(game().getMoveCollisionInfoMap().empty());
}

TEST_F(Controller, AKeyIsPressedForOneFrameThenHeldThenReleased) {
    InputManager* keys = InputManager::create();
    keys->schedule();
    struct Watcher : Node {
        void update(float) override {
            const InputManager& in = *InputManager::instance;
            states += in.getKeyPress(Key::A) ? 'P' : in.getKeyHold(Key::A) ? 'H' : in.getKeyRelease(Key::A) ? 'R' : '-';
        }
        std::string states;
    }& watcher = scene().add<Watcher>();
    watcher.scheduleUpdate();
    pressKey(Key::A, 3);
    step();
    EXPECT_EQ(watcher.states, "PHHR-");
}

TEST_F(Launch, TheDesignHeightIsFixedAndBackgroundPausesTheStage) {
    Stage::get().setFrameSize({1560, 720});
    Application& application = *kyvEntry();
    ASSERT_TRUE(application.launch());
    EXPECT_NEAR(windowSize().width, 2340, 0.01);
    EXPECT_EQ(windowSize().height, 1080);

    application.enterBackground();
    step();
    EXPECT_EQ(MainGame::instance, nullptr);
    application.enterForeground();
    step();
    EXPECT_NE(MainGame::instance, nullptr);
    shutDown(&application);
}

TEST_F(Launch, TheFileLogStartsEmptyInEachRun) {
    files::writeAtomically(KyvLog::getLogFilePath(), "an earlier run");
    KyvLog::getInstance()->print("a{}", 5);
    KyvLog::getInstance()->print("a{}", 6);
    EXPECT_EQ(files::read(KyvLog::getLogFilePath().string()), "\na5\na6");
}

}  // namespace
}  // namespace kyv
