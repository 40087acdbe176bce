/*
 * Works the farm's maple, rock and grass with the matching tools and compares what the map, the
 * backpack, the mission and the stamina then show, also after a new login. The other tests cover a
 * stone that finds no room in a full backpack, and a swing that a long frame or a tap on the map
 * interrupts. All of them start from a fresh farm and read its state through the small helpers
 * below.
 */
#include "actors/player/Player.h"
#include "foundation/Utilities.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/items/Backpack.h"
#include "systems/missions/MissionSystem.h"
#include "tests/support/game/Journey.h"
#include "world/GameMap.h"
#include "world/objects/drops/DropItem.h"

namespace kyv {
namespace {

using namespace std::chrono_literals;
using testing::IsEmpty;
using testing::SizeIs;

constexpr int kPickaxe = 1001;
constexpr int kAxe = 3001;
constexpr int kSickle = 7001;
constexpr int kWood = 12001;
constexpr int kStone = 12002;
constexpr int kHay = 12010;
constexpr int kFirstMission = 1001;
constexpr MapCell kMaple{55, 22};
constexpr MapCell kRock{53, 20};
constexpr std::array<MapCell, 3> kGrass{{{53, 19}, {53, 18}, {54, 18}}};

GameMap& farm() { return *Journey::game().currentMap; }
TileType occupantOf(MapCell cell) { return farm().getMapBlock(cell.col, cell.row)->tileType; }
int stamina() { return CharacterSystem::instance->getCurrentCard()->sp; }

/// Strikes until something else is on the cell, and returns the number of blows.
int clear(Journey& journey, int tool, MapCell cell) {
    // Caps the loop, so a cell that never changes ends it with 10 blows instead of hanging the
    // test.
    constexpr int kMostBlows = 10;
    // Any change of type ends the count: the maple takes one call to become a stump and a second
    // to become empty.
    const TileType before = occupantOf(cell);
    int blows = 0;
    for (; occupantOf(cell) == before && blows < kMostBlows; ++blows) {
        journey.selectTool(tool).useOn(cell);
    }
    return blows;
}

TEST_F(Journey, Gather) {
    enterFarm();
    const int rested = stamina();
    const int wood = inBackpack(kWood);
    EXPECT_FALSE(isShowing("objective1/tick"));

    EXPECT_EQ(clear(*this, kAxe, kMaple), 4);
    snapshot("falling");
    // Once picked up, each piece of wood flies to the avatar before it goes.
    std::map<const DropItem*, Weak<DropItem>> drops;
    std::map<const DropItem*, float> distance;
    int nearer = 0;
    for (int frame = 0; frame < 90; ++frame) {
        for (DropItem* drop : farm().getDropItemList()) {
            // Drops are noted before the step, so one that leaves the map's list during it is
            // still followed. An entry already there is kept, and its weak reference turns false
            // once the drop is gone.
            drops.try_emplace(drop, drop);
        }
        step();
        for (const auto& [key, drop] : drops) {
            if (drop && drop->dropState == DropItem::State::Collected) {
                const float now = drop->getPos().distanceTo(Player::instance->pos);
                // A drop's first sighting has no earlier distance and does not count; after that,
                // each frame that brings it closer adds one.
                nearer += distance.contains(key) && now < distance[key];
                distance[key] = now;
            }
        }
    }
    EXPECT_FALSE(drops.empty());
    EXPECT_GT(nearer, 0);
    EXPECT_EQ(occupantOf(kMaple), TileType::Stump);
    EXPECT_GT(inBackpack(kWood), wood);
    EXPECT_THAT(showing("obtainNode").children(), testing::Not(IsEmpty()));
    EXPECT_TRUE(isShowing("objective1/tick"));
    EXPECT_FALSE(isShowing("objective2/tick"));
    snapshot("feed");

    const int fromTree = inBackpack(kWood);
    // The 4 stands for the blows that felled the maple above; the stump's are added to it.
    int blows = 4 + clear(*this, kAxe, kMaple);
    // Gives the drops time to reach the avatar before the wood is counted.
    runFor(2);
    EXPECT_EQ(occupantOf(kMaple), TileType::None);
    EXPECT_EQ(inBackpack(kWood), fromTree + 2);

    // The HUD offers the tool for what the avatar faces.
    approach(kRock);
    snapshot("offer");
    tap("autoTools");
    EXPECT_EQ(Backpack::instance->heldItem()->itemId, kPickaxe);
    blows += clear(*this, kPickaxe, kRock);
    runFor(2);
    EXPECT_GT(inBackpack(kStone), 0);
    EXPECT_TRUE(isShowing("objective2/tick"));

    for (const MapCell tuft : kGrass) {
        EXPECT_EQ(clear(*this, kSickle, tuft), 1);
    }
    runFor(2);
    EXPECT_EQ(inBackpack(kHay), 3);
    EXPECT_TRUE(MissionSystem::instance->isMissionFinish(kFirstMission));
    // Each blow with axe or pickaxe costs 2: 9 blows would leave 18 less than at the start. The
    // grass cuts are not in the sum, so they are expected to cost nothing.
    EXPECT_EQ(stamina(), rested - 2 * blows);
    snapshot("done");

    const int stone = inBackpack(kStone);
    logInAgain();
    for (const MapCell cell : {kMaple, kRock, kGrass[0]}) {
        EXPECT_EQ(occupantOf(cell), TileType::None) << cell;
    }
    EXPECT_EQ(inBackpack(kWood), fromTree + 2);
    EXPECT_EQ(inBackpack(kStone), stone);
    EXPECT_EQ(stamina(), rested - 2 * blows);
    EXPECT_TRUE(MissionSystem::instance->isMissionFinish(kFirstMission));
    EXPECT_THAT(server().refusals(), IsEmpty());
}

TEST_F(Journey, DropsThatDoNotFitLieUntilTheyExpire) {
    enterFarm();
    // With no free place left, the rock's stone has to stay on the ground.
    while (!Backpack::instance->isFull()) {
        grant(kSickle);
    }
    clear(*this, kPickaxe, kRock);
    runFor(3);
    snapshot("lying");
    logInAgain();
    runFor(2);
    ASSERT_THAT(farm().getDropItemList(), SizeIs(1));
    EXPECT_EQ(inBackpack(kStone), 0);

    // Skips the time the drop has left plus one second: with 60000 ms to go, 61 seconds. Taking
    // the front one relies on the size asserted above.
    skipTime(std::chrono::milliseconds(farm().getDropItemList().front()->expiredTime - currentTimeMillis()) + 1s);
    step(2);
    EXPECT_THAT(farm().getDropItemList(), IsEmpty());
    // The expired drop must not come back with the farm's reloaded state.
    logInAgain();
    EXPECT_THAT(farm().getDropItemList(), IsEmpty());
}

TEST_F(Journey, ABlowLandsWhateverCutsItShort) {
    enterFarm();
    const auto startSwing = [this](MapCell tuft) {
        runFor(1);
        selectTool(kSickle).approach(tuft);
        tap("Image_gongjubg");
        step(2);
        // Two steps after the tap the blow is still pending on the tuft, so what the callers do
        // next falls in the middle of the swing.
        EXPECT_TRUE(farm().isMapObjectWaitAction(tuft.col, tuft.row));
    };

    startSwing(kGrass[1]);
    // One single frame of 0.6 seconds, after which the avatar is already idle; the blow must land
    // all the same.
    frame(0.6f);
    EXPECT_EQ(Player::instance->state, Player::PlayerState::IDLE);
    runFor(1);
    EXPECT_EQ(occupantOf(kGrass[1]), TileType::None) << "after a long frame";

    startSwing(kGrass[2]);
    // Sends the avatar off in mid-swing: it must arrive there, and the tuft must still be cut.
    tapCell(55, 17);
    runFor(2);
    EXPECT_EQ(playerCell(), (MapCell{55, 17}));
    EXPECT_EQ(occupantOf(kGrass[2]), TileType::None) << "after a tap on the map";
}

}  // namespace
}  // namespace kyv
