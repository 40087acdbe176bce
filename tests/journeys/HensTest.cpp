/*
 * Plays two farm journeys through the running game and checks the result in both its live objects
 * and what a new login brings back. The first takes the hens through feeding, laying, collecting,
 * incubating and hatching, with skipTime moving the clock between stages. The second packs falling
 * trees, landing drops and walking hens into the same stretch of frames. Both reach the hens
 * through henHouse(), which depends on enterFarm having run.
 */
#include "actors/player/Player.h"
#include "server/rules/world/World.h"
#include "systems/items/Backpack.h"
#include "tests/support/game/Journey.h"
#include "world/GameMap.h"
#include "world/objects/animals/Animal.h"
#include "world/objects/animals/PoultryHouse.h"
#include "world/objects/nature/Tree.h"

namespace kyv {
namespace {

using namespace std::chrono_literals;

constexpr int kHenHouse = 22002;
constexpr int kHay = 12010;
constexpr int kEgg = 12011;
constexpr int kResin = 12008;
constexpr MapCell kHenHouseDoor{63, 11};

// Looked up on every call, so no reference is carried across logInAgain. A farm without the
// building makes at(0) throw, and a building of another type makes the cast throw.
PoultryHouse& henHouse() {
    return dynamic_cast<PoultryHouse&>(*MainGame::instance->getAllBuildingsByItemId(kHenHouse).at(0));
}

TEST_F(Journey, Hens) {
    const auto stackOf = [](int itemId) { return Backpack::instance->getItemListByItemId(itemId).at(0); };
    enterFarm();
    ASSERT_EQ(henHouse().houseAnimals.size(), 2u);
    EXPECT_EQ(henHouse().getLeftFodder(kHay), 2) << "both have eaten";
    grant(kHay, 1);
    EXPECT_TRUE(henHouse().putFodder(stackOf(kHay)));

    skipTime(215s);
    walkTo(kHenHouseDoor);
    ASSERT_FALSE(game().currentMap->isOutdoor());
    // In front of the trough the whole house shows below the HUD, and the hay's toast and banner have gone by then.
    walkTo({6, 4});
    runFor(3);
    snapshot("inside");
    henHouse().harvestPoultry(1, 6);
    henHouse().harvestPoultry(3, 3);
    EXPECT_EQ(inBackpack(kEgg), 4);

    // One of the four eggs goes into the incubator, which leaves the 4 - 1 = 3 counted at the end.
    EXPECT_TRUE(henHouse().incubateEgg(stackOf(kEgg)));
    logInAgain();
    skipTime(120s);
    henHouse().hatchEgg();
    logInAgain();
    // The chick trails the player until it is led through the house's portal; the house then holds
    // three instead of two.
    ASSERT_EQ(Player::instance->followAnimals.size(), 1u);
    game().portalTo(henHouse().inPortalId);
    settle();
    EXPECT_TRUE(Player::instance->followAnimals.empty());

    skipTime(125s);
    // The first pass checks the live state, the second the same values as restored by a login.
    for (int login = 0; login < 2; ++login) {
        ASSERT_EQ(henHouse().houseAnimals.size(), 3u);
        EXPECT_EQ(henHouse().houseAnimals[0]->productCount, 2);
        EXPECT_EQ(henHouse().houseAnimals[2]->getId(), 3);
        EXPECT_TRUE(henHouse().houseAnimals[2]->isGrown());
        EXPECT_EQ(henHouse().getLeftFodder(kHay), 2);
        EXPECT_EQ(inBackpack(kEgg), 3);
        logInAgain();
    }
    // The timers go on asking while the game waits to reconnect.
    EXPECT_THAT(server().refusals(), testing::Each(testing::HasSubstr("not logged in")));
}

/// Gives the thread sanitizer all kinds of work in the same frames.
TEST_F(Journey, HensWanderWhileTreesFallAndDropsLand) {
    enterFarm();
    game().zoom = 0.2f;
    game().updateCamera();
    step();
    GameMap& farm = *game().currentMap;
    // Weak handles turn false once their tree is destroyed, which is what the check after the loop
    // reads.
    std::vector<Weak<Tree>> trees;
    for (Tree* tree : farm.getTreeList()) {
        if (tree->isAttached() && tree->isMaxStage() && trees.size() < 10) {
            trees.emplace_back(tree);
        }
    }
    ASSERT_GE(trees.size(), 4u);
    const std::size_t stumps = farm.objectsOf(MapObjectKind::Stump).size();
    // The drops land on the player's own cell, so they are picked up without walking.
    const server::Cell underfoot{static_cast<int>(Player::instance->pos.x) / kTileSize,
                                 static_cast<int>(Player::instance->pos.y) / kTileSize};
    const Vec2 perch = henHouse().houseAnimals.front()->getPos();

    for (std::size_t i = 0; i < trees.size(); ++i) {
        trees[i]->hack(9, true);
        trees[i]->deathPending = true;
        server().act(kAccount, [&](server::Request& request) {
            server::dropItems(request, farm.mapId, underfoot, {{kResin, 1}, {kResin, 2}});
        });
        for (Animal* hen : henHouse().houseAnimals) {
            hen->idleCountdown = 1;
        }
        // Two fall at a time, and leave their stumps in the same pass.
        step(i % 2 * 20);
    }
    runFor(3);

    EXPECT_THAT(trees, testing::Each(testing::IsFalse()));
    EXPECT_EQ(farm.objectsOf(MapObjectKind::Stump).size(), stumps + trees.size());
    // Each round drops 1 + 2 resin, so four trees give 12.
    EXPECT_EQ(inBackpack(kResin), 3 * std::ssize(trees));
    EXPECT_NE(henHouse().houseAnimals.front()->getPos(), perch);
}

}  // namespace
}  // namespace kyv
