/*
 * Follows crab cages and hunting traps from the shop counter to the catch: buy, bait, place, let
 * the clock run, take out, and log in again to see that the server kept the same state. The
 * helpers drive the backpack by touch and move the server's clock, while the checks read the live
 * map objects and the backpack. Map objects are looked up by cell afresh after each login. A last
 * test, run at two window sizes, only photographs both snares while they count down and once they
 * are full.
 */
#include "actors/animals/HuntingTrap.h"
#include "actors/animals/UnconsciousAnimalDataProvider.h"
#include "actors/npc/Npc.h"
#include "actors/player/Player.h"
#include "actors/player/Reach.h"
#include "actors/weather/WeatherController.h"
#include "engine/scene/Stage.h"
#include "engine/ui/Controls.h"
#include "foundation/Utilities.h"
#include "foundation/labels/PLabel.h"
#include "server/rules/weather/Climate.h"
#include "systems/cards/CharacterCard.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/items/Backpack.h"
#include "systems/items/Item.h"
#include "systems/items/ItemProvider.h"
#include "systems/missions/MissionSystem.h"
#include "tests/journeys/Errands.h"
#include "tests/journeys/Talking.h"
#include "world/GameMap.h"
#include "world/objects/props/Crabcage.h"

namespace kyv {
namespace {

using namespace std::chrono_literals;
using testing::Contains;
using testing::IsEmpty;

// These are item ids as the backpack and the shops use them, so grant, selectTool, held and
// inBackpack all take them directly.
constexpr int kCage = 6001, kTrap = 65001, kWorm = 46001, kNuts = 66001, kCrab = 17001;
constexpr int kTownMapId = 7, kWoodsMapId = 9;
constexpr int kButcher = 17;
/// The newcomer in town, who asks for three crabs from the cages.
constexpr int kNewcomer = 18;
constexpr int kCrabsForAYuan = 2102;
constexpr MapCell kTownGate{39, 1};
constexpr MapCell kFarmGate{30, 32};
constexpr MapCell kWoodsGate{3, 24};
constexpr MapCell kWoodsExit{28, 24};
constexpr MapCell kSmithCounter{48, 14};
constexpr MapCell kSeedCounter{40, 14};
// The two pond cells are neighbours in one column, so two cages set there also show that each
// keeps its own cell and id.
constexpr MapCell kPond{48, 19};
constexpr MapCell kLowerPond{48, 20};
constexpr MapCell kClearing{20, 21};

GameMap& here() { return *Journey::game().currentMap; }

template <class Thing>
Thing* objectOn(MapObjectKind kind, MapCell cell) {
    // Gives nullptr for a cell without a block, for one without such an object, and for an object
    // of another type, so a test can use it to prove that a snare is gone.
    const MAPBLOCK* block = here().getMapBlock(cell.col, cell.row);
    return block ? dynamic_cast<Thing*>(here().getObject(kind, block->objectId)) : nullptr;
}

std::vector<Item*> held(int itemId) { return Backpack::instance->getItemListByItemId(itemId); }

// A missing tool and a tool without bait both count as 0.
int baitOf(const Item* tool) { return tool && tool->attachedItem ? tool->attachedItem->amount : 0; }

/// Puts the whole stack of bait onto the tool that the backpack lists at that place.
void bait(Journey& journey, int baitId, int toolIndex) {
    journey.tap("btn_beibao");
    // The backpack's cells are tagged with the unique id of the stack, not with the item id. If no
    // such bait is held, at(0) throws before anything is tapped.
    const int slot = held(baitId).at(0)->uniqueId;
    journey.tap(*journey.showing("scroll").childByTag(slot));
    journey.tap("Image_use");
    journey.tap(*journey.showing("ScrollView_dy").children().at(static_cast<std::size_t>(toolIndex)));
    journey.tap("closeBtn");
    journey.settle();
}

/// Moves the clock on until the server's weather is what is asked for, and lets the game hear of it.
void skipUntilWeather(Journey& journey, const std::function<bool(server::Weather)>& wanted) {
    // Starts from now, so weather that already fits leaves `when` unchanged and only the extra
    // second is skipped. Otherwise the loop hops from one change of weather to the next until one
    // fits. The limit of 1000 ends a search that finds nothing, and the assertion below then
    // reports it.
    std::int64_t when = currentTimeMillis();
    journey.server().act(Journey::kAccount, [&](server::Request& request) {
        const server::Climate& climate = request.read<server::Climate>();
        for (int changes = 0; changes < 1000 && !wanted(climate.weatherAt(when)); ++changes) {
            when = climate.nextChange(when);
        }
    });
    // The extra second lands the clock past the moment of the change instead of exactly on it.
    journey.skipTime(std::chrono::milliseconds(when - currentTimeMillis()) + 1s);
    journey.runFor(1);
    journey.settle();
    // Checks the weather the game itself shows, not the server's, so it also proves that the news
    // arrived. A failure here leaves only this helper; the calling test goes on.
    ASSERT_TRUE(wanted(static_cast<server::Weather>(WeatherController::getInstance()->getWeatherType())));
}

/// Moves the clock on until the server's weather is rain (1), or is no longer.
void skipUntilRain(Journey& journey, bool raining) {
    // Comparing the two truths serves both directions. With raining false, every weather but Rain
    // fits, HeavyRain included.
    skipUntilWeather(journey,
                     [raining](server::Weather weather) { return (weather == server::Weather::Rain) == raining; });
}

TEST_F(Journey, CrabCages) {
    enterFarm();
    walkTo(kTownGate);
    ASSERT_EQ(game().getCurrentMapId(), kTownMapId);
    errands::buyAt(*this, kSmithCounter, kCage, 2);
    errands::buyAt(*this, kSeedCounter, kWorm, 2);
    // Bait goes on as a whole stack, so the worms are bought in two lots: two for the first cage,
    // then one for the second. Buying all three at once would put them all on one cage.
    bait(*this, kWorm, 0);
    errands::buyAt(*this, kSeedCounter, kWorm, 1);
    bait(*this, kWorm, 1);
    ASSERT_EQ(held(kCage).size(), 2u);
    EXPECT_EQ(baitOf(held(kCage)[0]), 2);
    EXPECT_EQ(baitOf(held(kCage)[1]), 1);
    Npc* newcomer = game().getNpcById(kNewcomer);
    ASSERT_NE(newcomer, nullptr);
    talking::talkTo(*this, *newcomer);
    talking::choose(*this, "聊天");
    talking::choose(*this, "进入任务");
    talking::choose(*this, "阿远想吃蟹");
    tap(Vec2{960, 1000});
    runFor(0.5f);
    talking::choose(*this, "我去给你捞几只");
    talking::talkThrough(*this);
    MissionSystem& missions = *MissionSystem::instance;
    ASSERT_TRUE(missions.isInOngoingList(kCrabsForAYuan));
    walkTo(kFarmGate);

    selectTool(kCage);
    approach(kPond);
    face(Direction::Right);
    // Drops the toasts gathered so far, so that the next check sees only what this press brings.
    takeToasts();
    errands::pressTool(*this);
    EXPECT_THAT(takeToasts(), Contains("不能在陆地上抓蟹！"));

    // Each throw waits for its own id, and the two stand apart.
    approach(kPond);
    errands::pressTool(*this);
    selectTool(kCage);
    approach(kLowerPond);
    errands::pressTool(*this);
    const Crabcage* first = objectOn<Crabcage>(MapObjectKind::Crabcage, kPond);
    const Crabcage* second = objectOn<Crabcage>(MapObjectKind::Crabcage, kLowerPond);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->getId(), second->getId());
    EXPECT_EQ(inBackpack(kCage), 0);
    walkTo({kPond.col + 2, kPond.row - 2});
    runFor(1);
    snapshot("cages");

    // One skip fills both cages. The second is not looked at until after the login further down.
    skipTime(3min);
    runFor(0.5f);
    EXPECT_EQ(first->checkResultAmount(), 3);
    snapshot("cages full");
    const CharacterCard& card = *CharacterSystem::instance->getCurrentCard();
    // Copies level and experience together, since the card is a live reference. Comparing the pair
    // notices a gain even if a new level should set the experience back.
    const auto growth = std::pair(card.level, card.exp);
    take(kPond);
    settle();
    EXPECT_EQ(inBackpack(kCrab), 3);
    ASSERT_EQ(held(kCage).size(), 1u);
    // The cage went in with two worms and the throw used one, so 2 - 1 = 1 comes back.
    EXPECT_EQ(baitOf(held(kCage)[0]), 1) << "the bait that is left comes back on the cage";
    EXPECT_NE(std::pair(card.level, card.exp), growth);
    EXPECT_TRUE(waitUntil([&] { return missions.isMissionFinish(kCrabsForAYuan); })) << "the three crabs are counted";
    EXPECT_EQ(objectOn<Crabcage>(MapObjectKind::Crabcage, kPond), nullptr);
    snapshot("taken out");

    logInAgain();
    // Looked up again instead of using `second`, which points at an object from before the login.
    const Crabcage* kept = objectOn<Crabcage>(MapObjectKind::Crabcage, kLowerPond);
    ASSERT_TRUE(kept);
    // This cage held a single worm and still yields three crabs: the catch does not grow with the
    // bait left on it.
    EXPECT_EQ(kept->checkResultAmount(), 3);
    EXPECT_EQ(inBackpack(kCrab), 3);
    EXPECT_EQ(baitOf(held(kCage).at(0)), 1);
    EXPECT_TRUE(MissionSystem::instance->isMissionFinish(kCrabsForAYuan));
    EXPECT_THAT(server().refusals(), IsEmpty());
}

TEST_F(Journey, HuntingTraps) {
    enterFarm();
    walkTo(kTownGate);
    errands::buyAt(*this, kSmithCounter, kTrap, 2);
    errands::buyAt(*this, kSeedCounter, kNuts, 3);
    // The first trap takes three nuts and the second one, so the nuts that come back at the end
    // tell which trap was taken.
    bait(*this, kNuts, 0);
    errands::buyAt(*this, kSeedCounter, kNuts, 1);
    bait(*this, kNuts, 1);
    EXPECT_EQ(baitOf(held(kTrap).at(0)), 3);
    walkTo(kFarmGate);
    walkTo(kWoodsGate);
    ASSERT_EQ(game().getCurrentMapId(), kWoodsMapId);

    selectTool(kTrap);
    walkTo({kClearing.col, 24});
    face(Direction::Down);
    takeToasts();
    errands::pressTool(*this);
    EXPECT_THAT(takeToasts(), Contains("这里不能放置陷阱。"));

    approach(kClearing);
    errands::pressTool(*this);
    HuntingTrap* trap = objectOn<HuntingTrap>(MapObjectKind::HuntingTrap, kClearing);
    ASSERT_TRUE(trap);
    EXPECT_EQ(inBackpack(kTrap), 1) << "the second is still in the backpack";
    walkTo({kClearing.col + 2, kClearing.row - 2});
    runFor(1);
    EXPECT_TRUE(trap->progressBar->isVisible());
    // While it counts down the label ends in seconds; once full it shows the number caught, as
    // "×2" below.
    EXPECT_THAT(trap->label->getString(), testing::EndsWith("秒"));
    snapshot("trap");

    // While it rains no trap is set, and those that stand hide what they hold.
    skipUntilRain(*this, true);
    EXPECT_FALSE(trap->frameSprite->isVisible());
    selectTool(kTrap);
    approach({kClearing.col + 2, kClearing.row});
    takeToasts();
    errands::pressTool(*this);
    EXPECT_THAT(takeToasts(), Contains("下雨了，无法打猎。"));
    EXPECT_EQ(inBackpack(kTrap), 1);
    // The skips through the weather also carry the clock past the trap's countdown, so by now it
    // must be full without a skip of its own.
    skipUntilRain(*this, false);
    EXPECT_EQ(trap->label->getString(), "×2");
    EXPECT_TRUE(trap->frameSprite->isVisible());
    snapshot("trap full");
    // A copy, because the login below replaces the trap, and the new one must list the same
    // animals.
    const std::vector<wildanimal> catches = trap->catches;
    ASSERT_EQ(catches.size(), 2u);

    // Heavy rain neither stops a trap nor hides one.
    skipUntilWeather(*this, [](server::Weather weather) { return weather == server::Weather::HeavyRain; });
    EXPECT_TRUE(trap->frameSprite->isVisible());
    selectTool(kTrap);
    approach({kClearing.col + 2, kClearing.row});
    errands::pressTool(*this);
    EXPECT_NE(objectOn<HuntingTrap>(MapObjectKind::HuntingTrap, {kClearing.col + 2, kClearing.row}), nullptr);
    EXPECT_EQ(inBackpack(kTrap), 0);

    logInAgain();
    trap = objectOn<HuntingTrap>(MapObjectKind::HuntingTrap, kClearing);
    ASSERT_TRUE(trap) << "it is listed again";
    EXPECT_EQ(trap->catches, catches);

    take(kClearing);
    settle();
    EXPECT_EQ(objectOn<HuntingTrap>(MapObjectKind::HuntingTrap, kClearing), nullptr);
    EXPECT_EQ(inBackpack(kTrap), 1) << "the other still stands";
    // Three nuts went in with the trap and the throw used one, which leaves 2.
    EXPECT_EQ(inBackpack(kNuts), 2) << "what the throw left";
    int stunned = 0;
    for (const wildanimal& caught : catches) {
        // A stunned animal is an item whose id is 64000 plus the animal's, so animal 3 would be
        // item 64003. The sum counts catches, not items: two of one kind both find the same stack.
        stunned += inBackpack(64000 + caught.animalId) > 0 ? 1 : 0;
    }
    EXPECT_GE(stunned, 1);
    const int animalId = 64000 + catches.front().animalId;
    const int animals = inBackpack(animalId);

    // The butcher in town turns one into meat.
    walkTo(kWoodsExit);
    walkTo(kTownGate);
    ASSERT_EQ(game().getCurrentMapId(), kTownMapId);
    Npc* butcher = game().getNpcById(kButcher);
    ASSERT_TRUE(butcher);
    // He walks about his stall: the avatar follows him until he stands in front of it.
    for (int attempt = 0; attempt < 8 && !isOpen(UINAME::NewTalkToNpc); ++attempt) {
        // Aims at the cell he stands on at this moment, so each try corrects for his last steps.
        // The talk button is tapped only if it shows, and after eight tries the assertion below
        // ends the test.
        approach(reach::cellAt(butcher->mapPos));
        if (isShowing("btn_caiji")) {
            tap("btn_caiji");
            runFor(0.3f);
        }
    }
    ASSERT_TRUE(isOpen(UINAME::NewTalkToNpc));
    waitForTouches();
    runFor(0.6f);
    talking::choose(*this, "兑换肉类");
    takeToasts();
    // The table leads from the animal's item id to the meat and its amount. Its first entry is
    // used to build the caption of the choice, which must match the menu's text to be found.
    const auto& [meatId, meat] = *UnconsciousAnimalDataProvider::instance->exchangeTable.at(animalId).begin();
    talking::choose(*this, fmt::format("{}兑换{}×{}", held(animalId).at(0)->name,
                                       ItemProvider::instance->getTemplate(meatId)->name, meat));
    settle();
    EXPECT_THAT(takeToasts(), Contains("兑换成功。"));
    EXPECT_EQ(inBackpack(animalId), animals - 1);

    logInAgain();
    // The login reads the backpack back from the server, so this shows that the exchange was kept
    // there too.
    EXPECT_EQ(inBackpack(animalId), animals - 1);
    EXPECT_THAT(server().refusals(), IsEmpty());
}

/// A cage and a trap counting down and then full, as the wider phones show them too.
class SnaresInAWindow : public Journey, public testing::WithParamInterface<Size> {};

TEST_P(SnaresInAWindow, ShowTheirBarsAndBubbles) {
    // The size is set before the farm opens, so that the screens are laid out for it from the
    // start.
    Stage::get().setFrameSize(GetParam());
    enterFarm();
    grant(kCage);
    grant(kWorm);
    bait(*this, kWorm, 0);
    grant(kTrap);
    grant(kNuts, 2);
    bait(*this, kNuts, 0);
    selectTool(kCage);
    approach(kPond);
    errands::pressTool(*this);
    walkTo({kPond.col + 2, kPond.row - 2});
    runFor(1);
    snapshot("cage counting");
    walkTo(kWoodsGate);
    selectTool(kTrap);
    approach(kClearing);
    errands::pressTool(*this);
    ASSERT_TRUE(objectOn<HuntingTrap>(MapObjectKind::HuntingTrap, kClearing));
    walkTo({kClearing.col + 2, kClearing.row - 2});
    runFor(1);
    snapshot("trap counting");
    // The cage stands on the farm and the avatar is in the woods, so this one skip must fill the
    // trap in view and the cage on the other map alike.
    skipTime(3min);
    runFor(0.5f);
    snapshot("trap full");
    walkTo(kWoodsExit);
    walkTo({kPond.col + 2, kPond.row - 2});
    runFor(0.5f);
    ASSERT_TRUE(objectOn<Crabcage>(MapObjectKind::Crabcage, kPond));
    snapshot("cage full");
    EXPECT_THAT(server().refusals(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Widths, SnaresInAWindow, testing::Values(Size{1920, 1080}, Size{2400, 1080}));

}  // namespace
}  // namespace kyv
