/*
 * Plays the frames that show other players on the maps: lists (0233), entries (0227), walks
 * (0229), teleports (0237) and exits (0230). Each test pushes a frame and then looks the avatar up
 * by user id, comparing the map it belongs to with the node it is drawn under, since the two can
 * differ during a walk. The fixture sets the game running first, because a walk that comes earlier
 * is held back until the queue is processed.
 */
#include <fmt/format.h>

#include "actors/npc/Npc.h"
#include "core/MainGame.h"
#include "net/WSManager.h"
#include "systems/team/SocializeSystem.h"
#include "tests/support/game/MapTest.h"

namespace kyv {
namespace {

using Mover = AutoMover::MoverState;

/// The farm (map 5, 20 × 20 cells) and map 7, with the game running.
class GameBox : public test::MapTest {
protected:
    GameBox() { game().bootState = BootState::Running; }
    // The guest flag sits on a shared instance, so it is cleared here to keep it out of the next
    // test.
    ~GameBox() override { SocializeSystem::instance->guest = false; }

    // The result has no command number. Tests put one in front with insert, or wrap records into a
    // list for 0233. Doubled braces are how fmt writes a literal brace.
    static std::string record(int userId, int mapId, double x, double y) {
        return fmt::format(R"({{"mapIndex": {}, "uid": {}, "cardId": 1, "position": {{"x": {}, "y": {}}}}})", mapId,
                           userId, x, y);
    }
    static Npc* avatar(int userId) { return MainGame::instance->getOtherPlayer(userId); }
    // Takes the map from parentMap, not from the scene, so parent() has to be compared separately.
    static std::tuple<Vec2, int, int, int> placeOf(const Npc& figure) {
        return {figure.getPos(), figure.mapCol, figure.mapRow, figure.parentMap->mapId};
    }

    GameMap& farm = addMap(5, 20, 20);
    GameMap& seven = addMap(7, 20, 20);
};

TEST_F(GameBox, AvatarsAppearWalkTravelAndGo) {
    receive(fmt::format("0233 [{}, {}]", record(12, 5, 300, 400), record(13, 7, -100, 260)));
    ASSERT_NE(avatar(12), nullptr);
    EXPECT_EQ(avatar(12)->npcId, kOtherPlayerIdBase + 12);
    // Cells are 128 wide: 300 / 128 gives column 2 and 400 / 128 gives row 3.
    EXPECT_EQ(placeOf(*avatar(12)), std::tuple(Vec2(300, 400), 2, 3, 5));
    EXPECT_EQ(avatar(12)->parent(), &farm);
    EXPECT_EQ(avatar(12)->cameraMask(), farm.cameraMask());
    EXPECT_EQ(placeOf(*avatar(13)), std::tuple(Vec2(-100, 260), 0, 2, 7)) << "a little off the map is its edge";
    EXPECT_EQ(farm.getNpc(kOtherPlayerIdBase + 12), nullptr) << "the game box enters no avatar into a map's table";

    // A walk on another map finds its path there, but the avatar stays drawn where it is.
    receive(record(12, 7, 600, 400).insert(0, "0229 "));
    EXPECT_EQ(avatar(12)->parentMap.get(), &seven);
    EXPECT_EQ(avatar(12)->parent(), &farm);
    EXPECT_EQ(avatar(12)->moverState, Mover::Travel);

    receive(R"(0237 {"mapIndex": 7, "uid": 12, "position": {"x": 256.5, "y": 300}})");
    EXPECT_EQ(placeOf(*avatar(12)), std::tuple(Vec2(256.5, 300), 2, 2, 7));
    EXPECT_EQ(avatar(12)->parent(), &seven);
    // Were the walk to (600, 400) still alive, these steps would carry the avatar away from the
    // teleport's target.
    stepMap(seven, 3);
    EXPECT_EQ(placeOf(*avatar(12)), std::tuple(Vec2(256.5, 300), 2, 2, 7)) << "the walk before the teleport is over";
    EXPECT_EQ(avatar(12)->moverState, Mover::Idle);

    // Keeps the figure alive after the game lets go of it, so that its missing parent can be
    // checked.
    const Ref<Npc> leaving = avatar(12);
    receive("0230  12");
    EXPECT_EQ(avatar(12), nullptr);
    EXPECT_EQ(leaving->parent(), nullptr);
    receive("0230 99");
    receive(R"(0237 {"mapIndex": 5, "uid": 12, "position": {"x": 1, "y": 1}})");
    EXPECT_EQ(avatar(12), nullptr) << "a teleport brings nobody back";
}

TEST_F(GameBox, ASecondEntryTakesTheAvatarAwayAndAWalkBringsItBack) {
    receive(record(12, 5, 300, 400).insert(0, "0227 "));
    ASSERT_NE(avatar(12), nullptr);
    // The same entry again works as a toggle: it removes the avatar and does not add a second one.
    receive(record(12, 5, 300, 400).insert(0, "0227 "));
    EXPECT_EQ(avatar(12), nullptr);

    game().bootState = BootState::WaitForWorld;
    receive(record(12, 5, 700, 900).insert(0, "0229 "));
    EXPECT_EQ(avatar(12), nullptr) << "held back while the game loads";
    game().bootState = BootState::Running;
    WSManager::instance->processCacheQueue();
    ASSERT_NE(avatar(12), nullptr);
    // There was no avatar left to walk, so one is made at the end of the path: 700 / 128 gives
    // column 5 and 900 / 128 gives row 7.
    EXPECT_EQ(placeOf(*avatar(12)), std::tuple(Vec2(700, 900), 5, 7, 5)) << "standing at the target";
}

// The team home enters its members into its table. One that has walked off it since must still leave it.
TEST_F(GameBox, LeavingTheTeamHomeTakesTheAvatarOutOfItsTable) {
    GameMap& home = addMap(kTeamHomeMapId, 10, 10);
    receive(record(12, kTeamHomeMapId, 300, 300).insert(0, "0227 "));
    // The entry frame alone puts nobody into a map's table, so the test does it by hand.
    home.registerObject(MapObjectKind::Npc, kOtherPlayerIdBase + 12, avatar(12));
    receive(record(12, 5, 600, 300).insert(0, "0229 "));
    receive("0230 12");
    EXPECT_EQ(home.getNpc(kOtherPlayerIdBase + 12), nullptr);

    receive(record(12, kTeamHomeMapId, 300, 300).insert(0, "0227 "));
    // Teleporting from the team home to another map removes the avatar, unless this player is a
    // guest, as the second half shows.
    receive(R"(0237 {"mapIndex": 5, "uid": 12, "position": {"x": 640, "y": 640}})");
    EXPECT_EQ(avatar(12), nullptr) << "it left the team home";

    SocializeSystem::instance->guest = true;
    receive(record(12, kTeamHomeMapId, 300, 300).insert(0, "0227 "));
    receive(R"(0237 {"mapIndex": 5, "uid": 12, "position": {"x": 640, "y": 640}})");
    ASSERT_NE(avatar(12), nullptr) << "a guest sees it go on";
    EXPECT_EQ(avatar(12)->parent(), &farm);
}

TEST_F(GameBox, ARecordOffItsMapIsLoggedAndShowsNobody) {
    expectLog("skips player");
    expectLog("rejected 0230");
    // One unit beyond the tolerated margin: the map ends at 20 * 128 = 2560, and 2560 + 129 =
    // 2689. The record at -129 below does the same on the near side, whereas -100 was accepted in
    // the first test.
    const std::string farFromTheFarm = fmt::format("{}", 20 * 128 + 129);
    // In turn: a map that does not exist, a point too far left, a coordinate beyond what a float
    // can hold, and a point too far right.
    for (const std::string& frame : {
             "0233 [" + record(12, 99, 300, 400) + "]",
             "0227 " + record(12, 5, -129, 0),
             "0229 " + record(12, 5, 300, 1e39),
             fmt::format(R"(0233 [{{"mapIndex": 5, "uid": 12, "position": {{"x": {}, "y": 0}}}}])", farFromTheFarm),
         }) {
        // Log lines pile up over the loop, so each frame is judged by the increase.
        const int before = logCount("skips player 12");
        receive(frame);
        EXPECT_EQ(logCount("skips player 12"), before + 1) << frame;
        EXPECT_EQ(avatar(12), nullptr) << frame;
    }
    receive(record(12, 5, 300, 400).insert(0, "0227 "));
    // A teleport to an unknown map must leave the avatar where it was, not remove it.
    receive(R"(0237 {"mapIndex": 99, "uid": 12, "position": {"x": 1, "y": 1}})");
    EXPECT_EQ(placeOf(*avatar(12)), std::tuple(Vec2(300, 400), 2, 3, 5));
    receive("0230 twelve");
    EXPECT_EQ(logCount("rejected 0230 EXIT_GAMEBOX_CALLBACK: twelve"), 1);
    EXPECT_NE(avatar(12), nullptr);
}

}  // namespace
}  // namespace kyv
