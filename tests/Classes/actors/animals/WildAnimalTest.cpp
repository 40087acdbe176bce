/*
 * Steps a live map frame by frame to check how wild animals leave their idle state, flee from the
 * avatar and choose an open cell to run to, and how the animal that a hunting trap spawns runs at
 * the trap, fades and disappears. The tests place an animal with animalAt, bring the avatar near
 * with standAt, then let stepUntil drive the map until a state is reached. The animals live among
 * the map's children, so the raw pointers here hold good just as long as the map keeps them.
 */
#include "actors/animals/HuntingTrap.h"
#include "actors/animals/WildAnimal.h"
#include "actors/player/Player.h"
#include "actors/player/Reach.h"
#include "engine/animation/Skeleton.h"
#include "engine/scene/Stage.h"
#include "tests/support/game/MapTest.h"

namespace kyv {
namespace {

using State = AutoMover::MoverState;

class WildAnimals : public test::MapTest {
public:
    // Runs before the player member and the MapTest base are destroyed, so the avatar has let go
    // of its map by then.
    ~WildAnimals() override { player->setMap(nullptr); }

    /// An animal of kind 1 at the cell of an open map, with the avatar far off on another.
    WildAnimal& animalAt(GameMap& map, MapCell cell, int id = 7) {
        map.addWildAnimal(id, 1, cell.col, cell.row);
        return *map.getWildAnimal(id);
    }
    void standAt(GameMap& map, Vec2 position) {
        game().currentMap = &map;
        player->setMap(&map);
        player->setPos(position);
    }
    /// Steps the map until the condition holds, and gives the frames that it took; the limit when it never did.
    int stepUntil(GameMap& map, const std::function<bool()>& condition, int limit = 600) {
        int frames = 0;
        // The condition is tested before a step, so one that already holds costs 0 frames. One
        // that first holds after the last step also gives the limit, so a result below the limit
        // proves that it was met.
        for (; frames < limit && !condition(); ++frames) {
            stepMap(map);
        }
        return frames;
    }

    static UnrealWildAnimal* unrealOn(GameMap& map) {
        // Gives the first match, or null when there is none. The pointer is borrowed from the
        // child list.
        for (const Ref<Node>& child : map.children()) {
            if (auto* found = dynamic_cast<UnrealWildAnimal*>(child.get())) {
                return found;
            }
        }
        return nullptr;
    }

    const Ref<Player> player = [] {
        Ref<Player> made = make<Player>();
        made->init();
        made->setSpriteSet("chr1");
        return made;
    }();
};

TEST_F(WildAnimals, AnIdleAnimalSetsOffWithinItsIdleFrames) {
    GameMap& map = addMap(21, 20, 20);
    WildAnimal& animal = animalAt(map, {10, 10});
    EXPECT_EQ(animal.idleCountdown, WildAnimal::kIdleCountdown);
    EXPECT_LE(stepUntil(map, [&] { return animal.moverState != State::Idle; }), WildAnimal::kIdleCountdown);
}

TEST_F(WildAnimals, ItFleesFromTheAvatarAlongTheMainAxisAtSpeed) {
    GameMap& map = addMap(21, 30, 20);
    WildAnimal& animal = animalAt(map, {10, 10});
    animal.wanderEnabled = false;
    stepMap(map);
    // As far off across as along: the flight is horizontal, away to the right.
    standAt(map, animal.getPos() - Vec2{150, 150});
    ASSERT_LT(stepUntil(map, [&] { return animal.moverState == WildAnimal::kFleeing; }), 600);
    EXPECT_EQ(animal.moveDir, Vec2(1, 0));
    EXPECT_EQ(animal.facing, Direction::Right);
    ASSERT_TRUE(animal.spine);
    EXPECT_EQ(animal.spine->timeScale(), 3);
    const float x = animal.getPos().x;
    stepMap(map);
    // x was read once the flight had begun, so a single step covers speed times frame time.
    EXPECT_NEAR(animal.getPos().x - x, WildAnimal::kFleeSpeed * Stage::kFrameTime, 0.5f);
    EXPECT_LT(stepUntil(map, [&] { return animal.moverState != WildAnimal::kFleeing; }), 600);
    EXPECT_EQ(animal.spine->timeScale(), 1);
    EXPECT_GT(animal.getPos().x, x + 3 * kTileSize);
}

TEST_F(WildAnimals, ABlockedFlightTargetMovesAcrossWithinTheWindow) {
    GameMap& map = addMap(21, 20, 20);
    WildAnimal& animal = animalAt(map, {10, 10});
    animal.moveDir = {1, 0};
    EXPECT_EQ(animal.randomTargetBlock(10, 10), (MapCell{14, 10})) << "four ahead, when it is open";
    // Four ahead of (10, 10) is now shut, so the search turns to column 10 and starts at row 6.
    // That is shut too, which leaves row 7.
    map.getMapBlock(14, 10)->blocked = true;
    map.getMapBlock(10, 6)->blocked = true;
    EXPECT_EQ(animal.randomTargetBlock(10, 10), (MapCell{10, 7})) << "on its own column, from four above";
    // Facing up, four ahead is (10, 6), which is shut as well, so the search crosses to row 10 and
    // begins at column 6.
    animal.moveDir = {0, -1};
    map.getMapBlock(10, 6)->blocked = true;
    EXPECT_EQ(animal.randomTargetBlock(10, 10), (MapCell{6, 10})) << "on its own row, from four to the left";
    // Column 14 was shut earlier, so this closes row 10 from 6 to 14 and the fallback (0, 10)
    // comes back.
    for (int col = 6; col <= 13; ++col) {
        map.getMapBlock(col, 10)->blocked = true;
    }
    EXPECT_EQ(animal.randomTargetBlock(10, 10), (MapCell{0, 10})) << "nothing open in the window";
    EXPECT_EQ(animal.changeMapBlock(10, 10, true), 0);
}

TEST_F(WildAnimals, AnUnrealAnimalRunsIntoTheTrapFadingAndGoes) {
    GameMap& map = addMap(21, 20, 20);
    standAt(map, reach::centreOf({3, 5}));
    player->setPlayerFaceTo(static_cast<int>(Direction::Right));
    const Ref<HuntingTrap> trap = map.plantHuntingTrap(5, 5, 65001);
    trap->spawnUnrealWildAnimal(4);
    // Looked up afresh at each use, because the animal leaves the map during the test and a kept
    // pointer could dangle.
    const auto unreal = [&] { return unrealOn(map); };
    ASSERT_NE(unreal(), nullptr);
    EXPECT_EQ(unreal()->getPos(), (trap->getPos() + Vec2{640, 0})) << "from beyond the trap, ahead of the avatar";
    stepMap(map, 60);
    ASSERT_NE(unreal(), nullptr);
    EXPECT_NEAR(unreal()->opacity(), 255 - 50, 2);
    EXPECT_LT(unreal()->getPos().x, trap->getPos().x + 640 - 300);
    EXPECT_LT(stepUntil(map, [&] { return unreal() == nullptr; }), 120);
}

TEST_F(WildAnimals, AnUnrealAnimalFadesAndWalksByTheClockEvenOnALongFrame) {
    GameMap& map = addMap(21, 20, 20);
    standAt(map, reach::centreOf({3, 5}));
    player->setPlayerFaceTo(static_cast<int>(Direction::Right));
    const Ref<HuntingTrap> trap = map.plantHuntingTrap(5, 5, 65001);
    trap->spawnUnrealWildAnimal(4);
    UnrealWildAnimal* unreal = unrealOn(map);
    ASSERT_NE(unreal, nullptr);
    // One call with a whole second, without a map step, must give the same loss of 50 in opacity
    // that 60 short frames give in the test above.
    unreal->update(1);
    EXPECT_NEAR(unreal->opacity(), 255 - 50, 1);
    EXPECT_NEAR(unreal->getPos().x, trap->getPos().x + 640 - UnrealWildAnimal::kSpeed, 0.5f);
}

}  // namespace
}  // namespace kyv
