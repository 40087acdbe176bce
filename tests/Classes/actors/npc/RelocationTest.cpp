/*
 * Checks how residents move from one map to another through NPCBehavior, which keeps a pending
 * target of map and cell for a resident until the move is made. A target is added directly or by
 * the message for a finished upgrade; the resident then walks to the door, and its arrival moves
 * it to the target and drops the entry. A reset makes the moves at once, without a walk. The
 * behaviour object comes from a singleton, so the fixture cleans it after each test.
 */
#include "actors/npc/BehaviorController.h"
#include "actors/npc/Npc.h"
#include "core/MainGame.h"
#include "engine/io/Json.h"
#include "foundation/Tables.h"
#include "tests/support/game/MapTest.h"
#include "world/objects/AutoMover.h"

namespace kyv {
namespace {

/// A street with two residents, and the interior that they move into.
class Relocation : public test::MapTest {
public:
    Relocation() { game().currentMap = &street; }
    ~Relocation() override { moves.clean(); }

    /// Frames of the map until the resident stands on `to`, or for at most so many frames. A walk's search runs on
    /// a thread of its own, which each frame waits for, so that a busy machine takes no more frames than an idle one.
    void walk(GameMap& on, const Npc& npc, const GameMap& to, int frames = 600) {
        // Steps the starting map alone and stops once the resident's parent is the target map.
        // Running out of frames is not reported, so callers check the parent afterwards.
        for (; frames > 0 && npc.parentMap.get() != &to; --frames) {
            await("the residents' searches", [] { return AutoMover::searchesRunning() == 0; });
            stepMap(on);
        }
    }

    GameMap& street = addMap(40, 12, 8);
    GameMap& inside = addMap(41, 6, 6);
    NPCBehavior& moves = *BehaviorController::getInstance()->getNPCBehavior();
};

TEST_F(Relocation, AResidentWalksToTheDoorAndMovesInThere) {
    Npc* npc = street.spawnNpc(7, 1, 1);
    ASSERT_NE(npc, nullptr);
    moves.add({7, 41, 5, 5});
    // A later target for the same resident replaces the earlier one: it ends up at 2,3 and not at
    // 5,5.
    moves.add({7, 41, 2, 3});
    EXPECT_TRUE(moves.isInside(7));
    npc->moveToNewBuilding(8, 3);
    walk(street, *npc, inside);
    ASSERT_EQ(npc->parentMap.get(), &inside) << "it arrived below the door, at 8,4";
    EXPECT_EQ(std::tie(npc->mapCol, npc->mapRow), std::tuple(2, 3)) << "the second target";
    EXPECT_EQ(inside.getNpc(7), npc);
    EXPECT_EQ(street.getNpc(7), nullptr);
    EXPECT_FALSE(moves.isInside(7));
}

TEST_F(Relocation, AFinishedUpgradeSendsTheResidentsOnItsMapInThroughTheNewDoor) {
    GameMap::parseFixedFlexibleData(engine::Json::parse(R"([{"itemId":22002,"portalExit":{"x":3,"y":6}}])"));
    provideFile("maps/template_22002.tmj", R"({"width":8,"height":8,"tilewidth":128,"tileheight":128})");
    provideFile("maps/gidmap.xml", "<GidMap/>");
    GameMap& farm = addMap(5, 10, 10);
    game().currentMap = &farm;
    receive(R"(0039 {"typeId":22002,"mapIndex":5,"ownerId":8,"portalId":-1,"mapPosition":{"x":2,"y":5},"width":4,)"
            R"("height":3,"data":"oKCgoKCgoKCgQKCg"})");
    ASSERT_NE(farm.getBuildingById(1), nullptr);
    Npc* npc = farm.spawnNpc(7, 7, 8);
    ASSERT_NE(npc, nullptr);
    // Resident 12 is listed for the building too but stands on the street, so the upgrade on the
    // farm must leave it alone.
    street.spawnNpc(12, 1, 1);
    flexibleBuildingNPCList[22002] = {{.itemId = 22002, .mapId = 41, .npcId = 7, .col = 2, .row = 3},
                                      {.itemId = 22002, .mapId = 41, .npcId = 12, .col = 4, .row = 4}};

    receive(R"(0022 9,5,{"typeId":22002,"id":1,"mapPosition":{"x":2,"y":5}})");
    // The list outlives the test, so the entry is taken out again. The walk does not need it,
    // because the target is already pending in moves.
    flexibleBuildingNPCList.erase(22002);
    EXPECT_TRUE(moves.isInside(7));
    EXPECT_FALSE(moves.isInside(12)) << "it stands on another map";
    walk(farm, *npc, inside);
    ASSERT_EQ(npc->parentMap.get(), &inside) << "it walked to the cell below the new door";
    EXPECT_EQ(std::tie(npc->mapCol, npc->mapRow), std::tuple(2, 3));
    EXPECT_FALSE(moves.isInside(7));
    EXPECT_NE(street.getNpc(12), nullptr);
}

TEST_F(Relocation, AResetPutsEveryoneAtTheTargetAtOnce) {
    street.spawnNpc(12, 1, 1);
    street.spawnNpc(7, 2, 1);
    moves.add({12, 41, 4, 4});
    moves.add({7, 41, 1, 1});
    // No frame is stepped after this: the reset itself carries out both pending moves and clears
    // them.
    BehaviorController::getInstance()->clean();
    EXPECT_NE(inside.getNpc(7), nullptr);
    EXPECT_NE(inside.getNpc(12), nullptr);
    EXPECT_FALSE(moves.isInside(7));
    EXPECT_FALSE(moves.isInside(12));
}

TEST_F(Relocation, AMoveToAMapThatIsNotLoadedLeavesTheResidentWhereItIs) {
    expectLog("its new map 77 is not loaded");
    Npc* npc = street.spawnNpc(7, 1, 1);
    moves.add({7, 77, 1, 1});
    // Called directly in place of a walk's end. Map 77 was never added, so the resident stays on
    // the street, but its entry is dropped all the same; the second call therefore finds nothing
    // and logs nothing.
    moves.reachPos(7);
    EXPECT_EQ(street.getNpc(7), npc);
    EXPECT_EQ(logCount("NPC 7 stays where it is: its new map 77 is not loaded"), 1);
    EXPECT_FALSE(moves.isInside(7));
    moves.reachPos(7);
    EXPECT_EQ(logCount("NPC 7 stays where it is"), 1) << "without an entry nothing happens";
}

}  // namespace
}  // namespace kyv
