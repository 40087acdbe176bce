/*
 * Plays two journeys of farm work through the game's own controls and compares field, stamina,
 * water, beauty and backpack with exact figures. The first takes carrots from bare ground to
 * harvest; the second covers a flower, fertiliser and a fruit tree. Steps build on one another, so
 * a figure depends on the actions before it. Both journeys end by logging in again, which shows
 * that the state outlives the session, and by checking that the server refused nothing.
 */
#include "actors/player/Player.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/items/Backpack.h"
#include "tests/support/game/Journey.h"
#include "world/GameMap.h"
#include "world/objects/farming/Crop.h"
#include "world/objects/farming/Flower.h"
#include "world/objects/nature/Tree.h"

namespace kyv {
namespace {

using namespace std::chrono_literals;
using testing::Contains;
using testing::IsEmpty;

constexpr int kHoe = 2001;
constexpr int kCan = 4001;
constexpr int kShovel = 13001;
constexpr int kCarrotSeed = 8006;
constexpr int kCarrot = 10005;
constexpr int kSnack = 14001;
constexpr int kFertiliser = 47001;
constexpr MapCell kField{57, 17};
constexpr MapCell kPond{48, 19};

GameMap& farm() { return *Journey::game().currentMap; }
int stamina() { return CharacterSystem::instance->getCurrentCard()->sp; }
int water() { return Backpack::instance->getItemListByItemId(kCan).at(0)->useLeft; }

/// The field and the cells around it: . bare, - tilled, a crop's stage, or w for a crop that is watered.
Journey::Texts field() {
    Journey::Texts rows(3);
    for (int i = 0; i < 15; ++i) {
        // Counts through three rows of five, starting one column left of kField: i = 7 gives
        // column 57 - 1 + 2 = 58 and row 17 + 1 = 18.
        const int col = kField.col - 1 + i % 5;
        const int row = kField.row + i / 5;
        const Crop* crop = farm().getCrop(col, row);
        const bool tilled = farm().getMapBlock(col, row)->tileType == TileType::Farmland;
        // A watered crop shows w in place of its stage, so an expected digit also says that the
        // crop is dry. A stage has to stay below 10 to fit one character.
        rows[i / 5] += !crop ? (tilled ? '-' : '.') : crop->watered ? 'w' : static_cast<char>('0' + crop->stage);
    }
    return rows;
}

TEST_F(Journey, Farm) {
    enterFarm();
    const int rested = stamina();
    const MapCell above{kField.col, kField.row - 1};
    // The length of the press sets the area: 1.2 s with the hoe tills three by two cells, 0.7 s
    // with the can waters three by one.
    const auto useDownwards = [&](int itemId, float seconds) {
        walkTo(above);
        face(Direction::Down);
        selectTool(itemId).useTool(seconds);
    };

    useDownwards(kHoe, 1.2f);
    EXPECT_EQ(field(), (Texts{".---.", ".---.", "....."}));
    EXPECT_EQ(stamina(), rested - 6 * 2);

    selectTool(kCarrotSeed).tap("seed_2");
    snapshot("seeds");
    useTool();
    EXPECT_EQ(field(), (Texts{".000.", ".---.", "....."}));
    EXPECT_EQ(inBackpack(kCarrotSeed), 12);

    useDownwards(kCan, 0.7f);
    EXPECT_EQ(field(), (Texts{".www.", ".---.", "....."}));
    // Three cells took one unit of water each, and below one point of stamina each.
    EXPECT_EQ(water(), 27);
    EXPECT_EQ(stamina(), rested - 6 * 2 - 3);
    snapshot("watered");

    useOn(kPond);
    EXPECT_EQ(water(), 30);
    takeToasts();
    useTool();
    EXPECT_THAT(takeToasts(), Contains(testing::EndsWith("已满！")));

    // Each stage drinks its water, and the crop waits for more.
    skipTime(60s);
    logInAgain();
    EXPECT_EQ(field(), (Texts{".111.", ".---.", "....."}));
    for (int stage = 2; stage <= 3; ++stage) {
        useDownwards(kCan, 0.7f);
        skipTime(30s);
    }
    EXPECT_EQ(field(), (Texts{".333.", ".---.", "....."}));
    snapshot("ripe");

    // Held down, the button goes from one ripe crop to the next.
    touchDown(screenCenter(showing("btn_caiji")));
    step(15);
    snapshot("pulling");
    runFor(4);
    touchUp(screenCenter(showing("btn_caiji")));
    settle();
    EXPECT_EQ(inBackpack(kCarrot), 3);
    EXPECT_EQ(field(), (Texts{".---.", ".---.", "....."}));
    snapshot("harvest");

    const int tired = stamina();
    // 12 for the hoeing and 9 for three waterings of three cells; sowing and pulling add nothing.
    EXPECT_EQ(tired, rested - 6 * 2 - 9);
    selectTool(kSnack).useTool();
    // 21 points are missing, so a snack worth 30 is cut off at the rested value.
    EXPECT_EQ(stamina(), std::min(tired + 30, rested));
    EXPECT_EQ(inBackpack(kSnack), 4);

    const int fed = stamina();
    logInAgain();
    EXPECT_EQ(stamina(), fed);
    // Filled to 30 at the pond, the can then served two waterings of three cells.
    EXPECT_EQ(water(), 24);
    EXPECT_EQ(inBackpack(kCarrot), 3);
    EXPECT_EQ(inBackpack(kCarrotSeed), 12);
    EXPECT_EQ(field(), (Texts{".---.", ".---.", "....."}));
    EXPECT_THAT(server().refusals(), IsEmpty());
}

TEST_F(Journey, FlowersFruitAndFertiliser) {
    constexpr int kDaisySeed = 34003;
    constexpr int kDaisy = 19003;
    constexpr int kDugDaisy = 58003;
    constexpr int kSapling = 9001;
    constexpr int kPeach = 11002;
    constexpr MapCell kBed{55, 16};
    constexpr MapCell kOrchard{60, 18};
    enterFarm();
    grant(kDaisySeed);
    grant(kFertiliser, 2);
    // The base for what follows: 2 more once planted, back to this when dug up, 2 more when set
    // out again, and back once it is picked.
    const int beauty = game().beauty;

    // The last of a stack is used up in the middle of its action.
    selectTool(kDaisySeed).useOn(kBed);
    ASSERT_TRUE(farm().getFlower(kBed.col, kBed.row));
    EXPECT_EQ(game().beauty, beauty + 2);
    takeToasts();
    selectTool(kShovel).useOn(kBed);
    EXPECT_THAT(takeToasts(), Contains("花还没有成熟！"));
    // Ripens the flower, so that the shovel refused a moment ago now digs it up. The second
    // portion goes to the carrot, which leaves none at the end.
    selectTool(kFertiliser).useOn(kBed);
    selectTool(kShovel).useOn(kBed).runFor(2);
    EXPECT_EQ(game().beauty, beauty);
    selectTool(kDugDaisy).useOn(kBed);
    EXPECT_EQ(game().beauty, beauty + 2);
    take(kBed);
    EXPECT_EQ(inBackpack(kDaisy), 1);
    EXPECT_FALSE(farm().getFlower(kBed.col, kBed.row));

    // A crop that is pulled with the shovel in hand costs what the shovel does.
    selectTool(kHoe).useOn(kField).selectTool(kCarrotSeed).useOn(kField).selectTool(kFertiliser).useOn(kField);
    selectTool(kHoe).useOn(kBed).selectTool(kShovel).useOn(kBed).take(kField);
    EXPECT_EQ(inBackpack(kCarrot), 1);

    selectTool(kSapling).useOn(kOrchard);
    ASSERT_TRUE(farm().getTree(kOrchard.col, kOrchard.row));
    // The 370 seconds pass in two parts, so that the game runs for a moment at 240 before the rest
    // is skipped.
    skipTime(240s);
    runFor(0.1f);
    skipTime(130s);
    snapshot("fruit");
    take(kOrchard);
    EXPECT_EQ(inBackpack(kPeach), 2);

    const int left = stamina();
    logInAgain();
    EXPECT_EQ(stamina(), left);
    EXPECT_EQ(game().beauty, beauty);
    EXPECT_EQ(inBackpack(kPeach), 2);
    EXPECT_EQ(inBackpack(kFertiliser), 0);
    EXPECT_THAT(server().refusals(), IsEmpty());
}

}  // namespace
}  // namespace kyv
