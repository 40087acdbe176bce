#include <cstdlib>
#include <ctime>

#include "actors/animals/PetObj.h"
#include "actors/cutscenes/MovieShowMgr.h"
#include "actors/player/Player.h"
#include "engine/io/Json.h"
#include "engine/io/Settings.h"
#include "systems/friends/FriendModel.h"
#include "systems/items/Backpack.h"
#include "systems/missions/MissionSystem.h"
#include "systems/pets/AnimalModel.h"
#include "systems/shops/ShopSystem.h"
#include "tests/journeys/Collecting.h"
#include "tests/journeys/Crafting.h"
#include "tests/journeys/Errands.h"
#include "tests/journeys/Lists.h"
#include "tests/journeys/Mining.h"
#include "tests/journeys/Residents.h"
#include "tests/journeys/Talking.h"
#include "tests/journeys/Teammates.h"
#include "tests/support/game/Journey.h"
#include "views/animals/AnimalSelectFood.h"
#include "views/cards/NewCardUpgradeView.h"
#include "views/crafting/WorkingTableView.h"
#include "views/guides/GuideNode.h"
#include "views/guides/GuideSystemController.h"
#include "views/guides/NoviceGuideMgr.h"
#include "views/hud/MainView.h"
#include "views/townsfolk/SendNpcGiftView.h"
#include "views/trade/MutualMarketViewOnView.h"
#include "views/trade/RecycleView.h"
#include "world/GameMap.h"
#include "world/placement/BuildIndicator.h"

namespace kyv {
namespace {

using testing::IsEmpty;

constexpr int kHoe = 2001;
constexpr int kCarrotSeed = 8006;
constexpr int kCarrot = 10005;
constexpr int kFarmMapId = 5;
constexpr MapCell kMeadowGate{78, 24};
constexpr int kOpeningMission = 213;
constexpr int kJoystickGuide = 1;
constexpr int kHoeGuide = 2;
constexpr int kToolTutorial = 1;
constexpr int kCarrotsForTian = 2101;
constexpr int kPickaxe = 1001;
constexpr int kStone = 12002;
constexpr MapCell kFarmGateInTheMeadow{3, 24};
constexpr int kShovel = 13001;
constexpr int kNest = 36021;
constexpr int kNestRecipe = 63;
constexpr int kWell = 22004;
constexpr int kWellRecipe = 24;
constexpr int kWellStone = 10;
constexpr int kWood = 12001;
constexpr int kHay = 12010;
constexpr MapCell kNightStall{31, 23};
constexpr MapCell kBin{56, 14};
constexpr MapCell kStall{65, 18};
constexpr int kFirstCard = 1;
constexpr int kBook = 32001;
constexpr const char* kOther = "13800000002";
constexpr int kWorms = 3;
constexpr std::array kFish{16001, 16002};
constexpr int kGoodsSet = 7;
constexpr int kExploring = static_cast<int>(AchievementType::Exploring);
/// The row of the exploring achievements that counts broken rocks, below the one of felled trees.
constexpr std::size_t kMasonRow = 1;

NoviceGuideMgr& tutorials() { return *NoviceGuideMgr::getInstance(); }
int showNow() { return MovieShowMgr::getInstance()->getCurShowId(); }

GuideNode* runningGuide(int guideId) {
    GuideSystemController* guides = GuideSystemController::getInstance(true);
    return guides ? guides->runningGuide(guideId) : nullptr;
}

/// Every stack of the saved backpack, found wherever the saves keep it, as amounts by item id.
void addStacks(const Json& json, std::map<int, int>& amounts) {
    if (json.isObject() && json.has("itemId")) {
        amounts[json["itemId"].asInt()] += json["amount"].asInt();
        return;
    }
    for (const Json& item : json.items()) {
        addStacks(item, amounts);
    }
    for (const Json::Member& member : json.members()) {
        addStacks(member.value, amounts);
    }
}

std::map<int, int> shownStacks() {
    std::map<int, int> amounts;
    for (int slot = 0; slot < Backpack::kMaxSlots; ++slot) {
        if (const Item* item = Backpack::instance->at(slot)) {
            amounts[item->itemId] += item->amount;
        }
    }
    return amounts;
}

/// What the server has saved of the purse and the backpack is what the player sees of them.
void expectSavedAsShown(Journey& journey, std::string_view stage) {
    journey.settle();
    const Json saved = journey.savedState(Journey::kAccount);
    const Json town = Json::parse(saved["town"].asString());
    EXPECT_EQ(town["copper"].asInt(), Journey::game().money) << stage;
    EXPECT_EQ(town["jade"].asInt(), Journey::game().diamond) << stage;
    std::map<int, int> kept;
    addStacks(Json::parse(saved["backpack"].asString()), kept);
    EXPECT_EQ(kept, shownStacks()) << stage;
    EXPECT_THAT(journey.refusals(), IsEmpty()) << stage;
}

/// From the notice to the loading screen's end, through the login form and the real-name form.
void logInForTheFirstTime(Journey& journey) {
    journey.launch();
    journey.waitForState(BootState::WaitForNotice);
    journey.tap("Image_oktips5");
    journey.waitForState(BootState::WaitForLogin);
    journey.tap("TextField_phone");
    journey.type(Journey::kAccount);
    journey.tap("Image_select");
    journey.tap("Image_getAuthoCode");
    journey.settle();
    journey.tap("TextField_yanzhengma");
    journey.type(journey.server().lastLoginCode(Journey::kAccount));
    journey.tap("Image_goto");
    journey.waitForState(BootState::WaitForRealName);
    const server::Identity identity = journey.server().madeUpIdentity();
    journey.tap("TextField_name");
    journey.type(identity.name);
    journey.tap("TextField_id");
    journey.type(identity.number);
    journey.tap("Image_ok");
    journey.waitUntilLoaded();
}

/// Taps through every talk until no show runs.
void watchTheShows(Journey& journey) {
    for (int frame = 0; frame < 600 && showNow() != 0; ++frame) {
        if (Journey::isOpen(UINAME::NewTalkToNpc)) {
            journey.tap(Vec2{960, 1000});
        }
        journey.runFor(0.25f);
    }
    ASSERT_EQ(showNow(), 0);
    journey.settle();
}

/// Waits until the guide stands at that step or beyond; the test ends when it never does.
void waitForGuideStep(Journey& journey, int guideId, int step) {
    ASSERT_TRUE(journey.waitUntil(
        [guideId, step] {
            const GuideNode* guide = runningGuide(guideId);
            return guide && guide->step >= step;
        },
        600))
        << "guide " << guideId << " never reaches step " << step;
}

void confirmTip(Journey& journey) {
    ASSERT_TRUE(Journey::isOpen(UINAME::Guide));
    journey.tap("panel_bg");
    journey.step();
}

/// The seed seller's mission sends the player to the chief; the show that follows brings the joystick's guide,
/// the hoe's and then the tool tutorial, each played as it asks.
void playTheOpeningAndTheFirstTutorial(Journey& journey) {
    journey.walkTo(kMeadowGate);
    ASSERT_EQ(Journey::game().getCurrentMapId(), talking::kMeadow);
    talking::takeTheErrandToTheGate(journey);
    ASSERT_NE(showNow(), 0);
    journey.runFor(1);
    journey.snapshot("opening");
    watchTheShows(journey);
    ASSERT_TRUE(MissionSystem::instance->isMissionFinish(kOpeningMission));
    ASSERT_EQ(Journey::game().getCurrentMapId(), kFarmMapId);

    waitForGuideStep(journey, kJoystickGuide, 3);
    const Vec2 stick = journey.screenCenter(journey.showing("Image_yaogan"));
    journey.touchDown(stick);
    journey.touchMove(stick + Vec2{0, 120});
    journey.runFor(0.5f);
    journey.touchUp(stick + Vec2{0, 120});
    journey.settle();

    waitForGuideStep(journey, kHoeGuide, 3);
    Node* hoe = Journey::view<MainView>(UINAME::Main).scrolltoQuickBagByItemType("工具", kHoe, false, true).cell;
    ASSERT_NE(hoe, nullptr);
    journey.tap(*hoe);
    waitForGuideStep(journey, kHoeGuide, 7);
    journey.tap("Image_gongjubg");
    journey.settle();
    ASSERT_TRUE(journey.waitUntil([] { return runningGuide(kHoeGuide) == nullptr; }, 120));

    ASSERT_TRUE(journey.waitUntil([] { return Journey::isOpen(UINAME::Guide); }, 240));
    EXPECT_EQ(tutorials().tutorialId(), kToolTutorial);
    journey.snapshot("first-tutorial");
    confirmTip(journey);
    // The hoe's mission has brought the sowing guide, which shows the quick bag's items and frames its seeds:
    // the tutorial's cut-out leaves the strip alone, and the framed seeds are what a player then takes.
    Node* seeds = Journey::view<MainView>(UINAME::Main).getBagQuickItemByItemId("道具", kCarrotSeed).cell;
    ASSERT_NE(seeds, nullptr);
    journey.tap(*seeds);
    journey.step();
    confirmTip(journey);
    const Vec2 toolButton = journey.screenCenter(journey.showing("Image_gongjubg"));
    journey.touchDown(toolButton);
    journey.touchUp(toolButton);
    journey.settle();
    EXPECT_EQ(tutorials().maskCount(), 0);
    EXPECT_EQ(settings::getInt("guidingStage_1"), 1);
}

/// The seed seller's own mission wants two talks and two carrots; a gift goes to her besides.
void helpTheSeedSeller(Journey& journey) {
    journey.walkTo(kMeadowGate);
    ASSERT_EQ(Journey::game().getCurrentMapId(), talking::kMeadow);
    Npc& seller = talking::tian();
    talking::talkTo(journey, seller);
    talking::choose(journey, "聊天");
    talking::choose(journey, "进入任务");
    talking::choose(journey, "田婶的胡萝卜");
    journey.tap(Vec2{960, 1000});
    journey.runFor(0.5f);
    talking::choose(journey, "好，交给我吧");
    talking::talkThrough(journey);
    ASSERT_TRUE(MissionSystem::instance->isInOngoingList(kCarrotsForTian));
    talking::chatWith(journey, seller);
    talking::chatWith(journey, seller);

    // Whatever she is given first from the picker, short of the carrots that she waits for.
    const int favour = seller.favor;
    talking::openGiftPicker(journey, seller);
    const std::vector<Item*> giftable = Backpack::instance->getItemListByPresentable();
    const auto gift = std::ranges::find_if(giftable, [](const Item* item) { return item->itemId != kCarrot; });
    ASSERT_NE(gift, giftable.end());
    const int giftId = (*gift)->itemId;
    const int gifts = Journey::inBackpack(giftId);
    auto& picker = Journey::view<SendNpcGiftView>(UINAME::SendNpcGift);
    std::vector<ui::Layout*> cells;
    for (const Ref<Node>& child : picker.widget("scroll").children()) {
        if (auto* cell = dynamic_cast<ui::Layout*>(child.get())) {
            cells.push_back(cell);
        }
    }
    ASSERT_LT(gift - giftable.begin(), std::ssize(cells));
    journey.tap(*cells.at(gift - giftable.begin()));
    journey.tap(picker.widget("btn"));
    journey.runFor(0.5f);
    journey.snapshot("gift");
    talking::talkThrough(journey);
    if (Journey::isOpen(UINAME::SendNpcGift)) {
        journey.tap(Vec2{40, 40});
    }
    EXPECT_GT(seller.favor, favour);
    EXPECT_EQ(Journey::inBackpack(giftId), gifts - 1);

    talking::talkTo(journey, seller);
    talking::choose(journey, "聊天");
    talking::choose(journey, "进入任务");
    talking::choose(journey, "[进行中]田婶的胡萝卜");
    talking::talkThrough(journey);
    ASSERT_TRUE(journey.waitUntil([] { return MissionSystem::instance->isMissionFinish(kCarrotsForTian); }));
}

/// Wherever the avatar is, it walks home to the farm.
void goHome(Journey& journey) {
    if (Journey::game().getCurrentMapId() == talking::kMeadow) {
        journey.walkTo(kFarmGateInTheMeadow);
    } else if (Journey::game().getCurrentMapId() == errands::kTownMapId) {
        journey.walkTo(errands::kFarmGate);
    }
    ASSERT_EQ(Journey::game().getCurrentMapId(), kFarmMapId);
}

/// Breaks the rocks by the door, and then the yard's nearest others, until the backpack holds so much stone.
void breakRocksForStone(Journey& journey, int stone) {
    GameMap& farm = *Journey::game().currentMap;
    std::vector<MapCell> rocks{{57, 22}, {49, 20}};
    std::vector<MapCell> others;
    for (int col = 40; col < 79; ++col) {
        for (int row = 10; row < 40; ++row) {
            if (farm.getMapBlock(col, row)->tileType == TileType::Rock) {
                others.push_back({col, row});
            }
        }
    }
    // The nearest to the rocks by the door, below the house, where the yard lies open.
    const MapCell yard{57, 22};
    std::erase_if(others, [](MapCell cell) { return cell.row < 20; });
    std::ranges::sort(others, {},
                      [yard](MapCell cell) { return std::abs(cell.col - yard.col) + std::abs(cell.row - yard.row); });
    rocks.insert(rocks.end(), others.begin(), others.end());
    for (const MapCell rock : rocks) {
        if (Journey::inBackpack(kStone) >= stone) {
            return;
        }
        for (int blow = 0; blow < 12 && farm.getMapBlock(rock.col, rock.row)->tileType == TileType::Rock; ++blow) {
            journey.selectTool(kPickaxe).useOn(rock);
        }
        journey.runFor(2);
    }
    ASSERT_GE(Journey::inBackpack(kStone), stone);
}

/// A nest made on the work bench at home, and a well from the build catalogue, of stone from the yard's rocks, set
/// up in the yard.
void makeANestAndAWell(Journey& journey) {
    breakRocksForStone(journey, kWellStone);
    const int nests = Journey::inBackpack(kNest);
    crafting::openBench(journey);
    auto& bench = Journey::view<WorkingTableView>(UINAME::WorkingTable);
    journey.tap("tag_1");
    journey.tap("tag_2");
    crafting::chooseRecipe(journey, bench, kNestRecipe);
    journey.tap("OK");
    ASSERT_TRUE(Journey::isOpen(UINAME::SelectCraft));
    crafting::chooseWorker(journey);
    journey.snapshot("bench");
    journey.tap(Vec2{12, 12});
    journey.skipTime(std::chrono::minutes(1));
    journey.step();
    journey.collectFromProgressList();
    journey.tap(Vec2{12, 12});
    EXPECT_EQ(Journey::inBackpack(kNest), nests + 1);
    journey.walkTo(crafting::kHomeExit);
    ASSERT_EQ(Journey::game().getCurrentMapId(), kFarmMapId);
    journey.waitUntilLoaded();

    const int wells = Journey::inBackpack(kWell);
    journey.tap("btn_yingzao");
    ASSERT_TRUE(Journey::isOpen(UINAME::Build));
    journey.waitForTouches();
    crafting::chooseInCatalogue(journey, kWellRecipe);
    journey.tap(crafting::catalogue().widget("make"));
    ASSERT_TRUE(Journey::isOpen(UINAME::SelectCraft));
    journey.waitForTouches();
    journey.tap(crafting::workerTile(journey, SelectCraftView::kToolWorkerTag));
    journey.tap("yes");
    journey.settle();
    journey.snapshot("catalogue");
    journey.tap(Vec2{12, 12});
    ASSERT_FALSE(Journey::isOpen(UINAME::Build));
    journey.skipTime(std::chrono::seconds(40));
    journey.step();
    journey.collectFromProgressList();
    journey.tap(Vec2{12, 12});
    ASSERT_EQ(Journey::inBackpack(kWell), wells + 1);

    // It goes up on the first open ground of the yard below the field that the avatar can face from below.
    const std::size_t buildings = Journey::game().currentMap->getBuildingList().size();
    crafting::pickToPlace(journey, kShovel, "水井");
    GameMap& farm = *Journey::game().currentMap;
    const auto open = [&farm](MapCell cell) {
        const MAPBLOCK* block = farm.getMapBlock(cell.col, cell.row);
        return block->tileType == TileType::None && !block->blocked;
    };
    bool placeable = false;
    for (int row = 21; row < 26 && !placeable; ++row) {
        for (int col = 58; col < 66 && !placeable; ++col) {
            if (!open({col, row}) || !open({col, row - 1}) || !open({col, row - 2})) {
                continue;
            }
            journey.walkTo({col, row});
            journey.face(Direction::Up);
            journey.step();
            placeable = farm.buildIndicator->placeable;
        }
    }
    ASSERT_TRUE(placeable) << "no open ground for the well";
    journey.useTool();
    journey.settle();
    EXPECT_EQ(Journey::inBackpack(kWell), wells);
    EXPECT_EQ(Journey::game().currentMap->getBuildingList().size(), buildings + 1);
}

void goToTown(Journey& journey) {
    goHome(journey);
    journey.walkTo(errands::kTownGate);
    ASSERT_EQ(Journey::game().getCurrentMapId(), errands::kTownMapId);
}

/// Wood to the seed shop, a lot of the night market bought, hay into the recycling bin and stone onto the stall.
void trade(Journey& journey) {
    goToTown(journey);
    const int wood = Journey::inBackpack(kWood);
    int copper = Journey::game().money;
    errands::sellAt(journey, errands::kSeedCounter, kWood, 2);
    EXPECT_EQ(Journey::inBackpack(kWood), wood - 2);
    EXPECT_EQ(Journey::game().money, copper + 2 * 3);

    journey.approach(kNightStall);
    journey.take(kNightStall);
    ASSERT_TRUE(Journey::isOpen(UINAME::NightMarket));
    journey.waitForTouches();
    const NightMarketGoods lot = ShopSystem::instance->getNightMarketEntries().at(0);
    const int held = Journey::inBackpack(lot.itemId);
    copper = Journey::game().money;
    journey.tap("buyBtn");
    ASSERT_TRUE(Journey::isOpen(UINAME::MutualMarketPutaway));
    journey.waitForTouches();
    for (int fewer = 1; fewer < lot.amount; ++fewer) {
        journey.tap("Image_sub");
    }
    journey.tap("Image_buy");
    journey.settle();
    journey.snapshot("night-market");
    EXPECT_EQ(Journey::inBackpack(lot.itemId), held + 1);
    EXPECT_LT(Journey::game().money, copper);
    journey.tap(Vec2{12, 12});
    ASSERT_FALSE(Journey::isOpen(UINAME::NightMarket));

    goHome(journey);
    journey.take(kBin);
    ASSERT_TRUE(Journey::isOpen(UINAME::Recycle));
    journey.waitForTouches();
    copper = Journey::game().money;
    tapListCell(journey, "bag_scroll", indexOfItem(Journey::view<RecycleView>(UINAME::Recycle).backpackList(), kHay));
    journey.tap("recycle_btn");
    journey.settle();
    journey.step(2);
    EXPECT_EQ(Journey::inBackpack(kHay), 0);
    EXPECT_GT(Journey::game().money, copper);
    journey.tap(Vec2{12, 12});
    ASSERT_FALSE(Journey::isOpen(UINAME::Recycle));

    journey.take(kStall);
    ASSERT_TRUE(journey.waitUntil([] { return Journey::isOpen(UINAME::MutualMarketViewOn); }));
    journey.settle();
    journey.waitForTouches();
    const std::vector<Item*> listable = MutualMarketViewOnView::getBagItems();
    const auto stone = std::ranges::find(listable, kStone, &Item::itemId);
    ASSERT_NE(stone, listable.end());
    const int stones = Journey::inBackpack(kStone);
    const int listed = (*stone)->amount;
    journey.tap(fmt::format("ScrollView_bag/stack{}", stone - listable.begin()));
    journey.tap("ScrollView_hushi/slot0");
    ASSERT_TRUE(Journey::isOpen(UINAME::MutualMarketPutaway));
    journey.waitForTouches();
    journey.tap("Image_buy");
    journey.settle();
    journey.snapshot("stall");
    EXPECT_EQ(Journey::inBackpack(kStone), stones - listed);
    const MutualMarketGoods* goods = ShopSystem::instance->getMutualMarketEntryById(0);
    ASSERT_NE(goods, nullptr);
    EXPECT_EQ(goods->itemId, kStone);
    journey.tap(Vec2{12, 12});
    ASSERT_FALSE(Journey::isOpen(UINAME::MutualMarketViewOn));
}

/// Ten cards drawn with the account's papers; the first card fed the backpack's books, and a newcomer housed in the
/// cottage and set in a squad of its own.
void drawAndRaiseCards(Journey& journey) {
    const std::vector<int> homeless = drawHomelessCards(journey);
    ASSERT_FALSE(homeless.empty()) << "the draw brings a card that has no home yet";
    const int newcomer = homeless.front();

    journey.tap("btn_vudize");
    ASSERT_TRUE(journey.waitUntil([] { return Journey::isOpen(UINAME::NewCard); }));
    journey.waitForTouches();
    const auto& hub = Journey::view<NewCardView>(UINAME::NewCard);
    const auto first = std::ranges::find(hub.cardIds(), kFirstCard);
    ASSERT_NE(first, hub.cardIds().end());
    journey.tap(*hub.avatarNode(static_cast<int>(first - hub.cardIds().begin())));
    const int level = cardOf(kFirstCard).level;
    const int books = Journey::inBackpack(kBook);
    journey.tap("levelArea");
    ASSERT_TRUE(Journey::isOpen(UINAME::NewCardUpgrade));
    journey.waitForTouches();
    const auto& upgrade = Journey::view<NewCardUpgradeView>(UINAME::NewCardUpgrade);
    ASSERT_FALSE(upgrade.books().empty());
    journey.hold(journey.screenCenter(upgrade.books().front()->widget("frame")), 2.5f);
    journey.snapshot("levelled");
    EXPECT_LT(Journey::inBackpack(kBook), books);
    EXPECT_GT(cardOf(kFirstCard).level, level);
    journey.tap(kBesideTheWindow);
    ASSERT_FALSE(Journey::isOpen(UINAME::NewCardUpgrade));

    openHouses(journey, newcomer);
    journey.tap("fp1");
    confirmCheckIn(journey, fmt::format("是否安排{}入住 ", cardOf(newcomer).name));
    EXPECT_TRUE(cardOf(newcomer).hasHouse());
    journey.snapshot("housed");
    journey.tap(kBesideTheWindow);
    closeHub(journey);
    const std::size_t squad = formSquadOf(journey, newcomer);
    EXPECT_EQ(CharacterSystem::instance->getAllSquads().at(squad)->cards[0], &cardOf(newcomer));
}

bool isFriend(const Peer& other) {
    return std::ranges::any_of(FriendModel::getInstance()->getFriendListData(),
                               [&other](const PublicUserInfo& user) { return user.uid == other.userId(); });
}

/// The mailbox by the gate unlocked and a neighbour's welcome received; then another player is found and befriended,
/// and the copper of the coin that the friend sends is collected.
void takeMailAndMakeAFriend(Journey& journey, Peer& other) {
    goHome(journey);
    errands::unlockTheMailbox(journey);
    // The mailbox's mission raises the town a level, whose screen closes with a touch beside it.
    if (Journey::isOpen(UINAME::PlayerUpgrade)) {
        journey.snapshot("level-up");
        journey.tap(Vec2{100, 500});
    }
    errands::openMailbox(journey);
    journey.tap("系统消息");
    journey.settle();
    ASSERT_TRUE(Journey::isOpen(UINAME::NewMail));
    journey.waitForTouches();
    const int copper = Journey::game().money;
    journey.tap("receiveBtn");
    journey.settle();
    journey.snapshot("mail");
    EXPECT_GT(Journey::game().money, copper);
    EXPECT_EQ(journey.textOf("btnName"), "已领取");
    journey.tap(Vec2{12, 12});
    journey.settle();

    journey.neighboursOff();
    journey.takeToasts();
    teammates::becomeFriends(journey, other);
    EXPECT_TRUE(isFriend(other));

    // The new friend sends a coin, which the friends screen collects as copper.
    other.send(fmt::format("0136 {}", Journey::game().userId));
    ASSERT_NO_FATAL_FAILURE(teammates::openFriends(journey));
    const int before = Journey::game().money;
    journey.takeToasts();
    journey.tap("Image_shouqu");
    journey.settle();
    EXPECT_THAT(journey.takeToasts(), testing::Contains("收取成功！"));
    journey.snapshot("friend coin");
    EXPECT_GT(Journey::game().money, before);
    journey.tap(Vec2{30, 30});
    journey.settle();
    ASSERT_FALSE(Journey::isOpen(UINAME::Friend));
}

int fishHeld() { return Journey::inBackpack(kFish[0]) + Journey::inBackpack(kFish[1]); }

/// A rod, worms and the cat bought in town with the copper earned so far; the cat housed at home, a fish caught in
/// the pond, and the cat fed one once it has grown hungry.
void keepACatAndFeedItAFish(Journey& journey) {
    goToTown(journey);
    errands::buyAt(journey, errands::kSmithCounter, errands::kRod, 1);
    errands::buyAt(journey, errands::kSeedCounter, errands::kWorm, kWorms);
    ASSERT_NO_FATAL_FAILURE(errands::buyTheCat(journey));
    journey.walkTo(errands::kFarmGate);
    ASSERT_EQ(Journey::game().getCurrentMapId(), kFarmMapId);
    journey.settle();

    errands::openTheCatHouse(journey);
    journey.tap("Image_addmao");
    journey.settle();
    EXPECT_TRUE(Player::instance->followPets.empty());
    journey.tap(Vec2{12, 12});
    journey.runFor(0.6f);
    ASSERT_EQ(Journey::game().getMapById(kFarmMapId)->objectsOf(MapObjectKind::Pet).size(), 1U);

    errands::baitTheRod(journey);
    journey.selectTool(errands::kRod);
    journey.approach(errands::kPond);
    for (int cast = 0; cast < kWorms && fishHeld() == 0; ++cast) {
        (void)errands::landAFish(journey);
    }
    ASSERT_GT(fishHeld(), 0) << "no fish bit";
    journey.snapshot("fish");
    const int fish = fishHeld();

    // Eight hours on, the cat is no longer full, and takes a fish from its card.
    journey.skipTime(std::chrono::hours(8));
    errands::openTheCatHouse(journey);
    journey.tap("Panel_xingxiang");
    ASSERT_TRUE(Journey::isOpen(UINAME::AnimalInfo));
    const int satiety = AnimalModel::getInstance()->getPetData()->satiety;
    journey.tap("Image_touwei");
    ASSERT_TRUE(journey.waitUntil([] { return Journey::isOpen(UINAME::AnimalSelectFood); }));
    journey.waitForTouches();
    journey.takeToasts();
    journey.tap(*Journey::view<AnimalSelectFood>(UINAME::AnimalSelectFood).scrolltoQuickBagByItem());
    journey.runFor(1);
    journey.settle();
    EXPECT_THAT(journey.takeToasts(), testing::Contains("投喂成功。"));
    journey.snapshot("cat fed");
    EXPECT_EQ(fishHeld(), fish - 1);
    EXPECT_GT(AnimalModel::getInstance()->getPetData()->satiety, satiety);
    for (int view = 0; view < 3 && Journey::isOpen(UINAME::AnimalHouse); ++view) {
        journey.tap(Vec2{12, 12});
        journey.runFor(0.6f);
    }
    ASSERT_FALSE(Journey::isOpen(UINAME::AnimalHouse));
}

/// A ticket and a fire starter bought at the smith's, the mine entered, the rock over its first layer's stairs broken
/// and the stairs taken; then out again by the HUD.
void goDownTheMine(Journey& journey) {
    using namespace mining;
    goToTown(journey);
    Miner miner(journey);
    miner.buyForTheMine(1);
    ASSERT_EQ(Journey::inBackpack(kTicket), 1);
    ASSERT_NO_FATAL_FAILURE(miner.enterTheMine());
    EXPECT_EQ(Journey::inBackpack(kTicket), 0);
    if (Journey::isOpen(UINAME::MineCommon)) {
        journey.waitForTouches();
        journey.tap("oneBtn");
    }
    miner.lightTheTorch();
    journey.walkTo(kHallStairs);
    ASSERT_TRUE(journey.waitUntil([] { return mapId() == kFirstLayerMapId; }));
    miner.waitForTheFade();
    const Miner::Struck struck = miner.breakRock(kStairs.front());
    EXPECT_FALSE(struck.costs.empty()) << "the rock over the stairs took blows";
    ASSERT_EQ(tileOn(kStairs.front()), TileType::MinePortal);
    ASSERT_NO_FATAL_FAILURE(miner.goDownFrom(1));
    journey.snapshot("second layer");
    journey.tap("Button_2");
    ASSERT_TRUE(journey.waitUntil([] { return mapId() == errands::kTownMapId; }));
    miner.waitForTheFade();
}

/// The album's set of wood and hay, both of which the farm gave, and the achievement of five rocks broken, claimed.
void claimAnAlbumSetAndAnAchievement(Journey& journey) {
    using namespace collecting;
    int jade = Journey::game().diamond;
    openAlbum(journey);
    showPage(journey, "产物");
    ui::Image* set = itemPage().claimButtonOf(kGoodsSet);
    ASSERT_NE(set, nullptr);
    journey.tap(*set);
    journey.settle();
    journey.snapshot("album");
    EXPECT_EQ(Journey::game().diamond, jade + 5);
    journey.tap(Vec2{12, 12});
    ASSERT_FALSE(Journey::isOpen(UINAME::MainCollection));
    // The town menu, which opened the album, waits beneath it.
    if (Journey::isOpen(UINAME::PlayerInfo)) {
        journey.tap(Vec2{12, 12});
    }

    jade = Journey::game().diamond;
    openAchievements(journey);
    chooseCategory(journey, kExploring);
    ASSERT_GT(achievements().claimButtons().size(), kMasonRow);
    journey.tap(*achievements().claimButtons().at(kMasonRow));
    journey.settle();
    journey.snapshot("achievement");
    EXPECT_EQ(Journey::game().diamond, jade + 5);
    journey.tap(Vec2{12, 12});
    ASSERT_FALSE(Journey::isOpen(UINAME::Success));
}

// One account from its first login, by touches and keys alone, through what a new player meets, in the order in
// which one could meet it. Each stage ends with a new login, and what it gained is still there.
TEST_F(Journey, WholeGame) {
    // The night market renews at 08:00 local time; the game and the server read the same zone.
    setenv("TZ", "UTC", 1);
    tzset();
    if (startName() == "restarted") {
        // The game started again keeps what each stage gained, and plays on from there.
        enterFarm();
        EXPECT_EQ(game().getCurrentMapId(), kFarmMapId);
        for (const int mission : {kOpeningMission, kCarrotsForTian}) {
            EXPECT_TRUE(MissionSystem::instance->isMissionFinish(mission)) << mission;
        }
        EXPECT_TRUE(tutorials().isGuideIdHasOk(kToolTutorial, 0));
        EXPECT_GE(inBackpack(kNest), 1);
        const MutualMarketGoods* listed = ShopSystem::instance->getMutualMarketEntryById(0);
        ASSERT_NE(listed, nullptr);
        EXPECT_EQ(listed->itemId, kStone);
        EXPECT_GT(CharacterSystem::instance->getCards().size(), 2U);
        EXPECT_GT(CharacterSystem::instance->getAllSquads().size(), 1U);
        EXPECT_FALSE(FriendModel::getInstance()->getFriendListData().empty());
        snapshot("9-restarted");
        expectSavedAsShown(*this, "restarted");

        ASSERT_NO_FATAL_FAILURE(keepACatAndFeedItAFish(*this));
        snapshot("10-pets");
        expectSavedAsShown(*this, "pets");
        const int fish = fishHeld();
        logInAgain();
        EXPECT_EQ(game().getMapById(kFarmMapId)->objectsOf(MapObjectKind::Pet).size(), 1U);
        EXPECT_EQ(fishHeld(), fish);
        expectSavedAsShown(*this, "pets, again");

        ASSERT_NO_FATAL_FAILURE(goDownTheMine(*this));
        snapshot("11-mine");
        expectSavedAsShown(*this, "mine");
        logInAgain();
        EXPECT_EQ(inBackpack(mining::kTicket), 0);
        expectSavedAsShown(*this, "mine, again");

        ASSERT_NO_FATAL_FAILURE(claimAnAlbumSetAndAnAchievement(*this));
        snapshot("12-album");
        expectSavedAsShown(*this, "album");
        const int jade = game().diamond;
        logInAgain();
        EXPECT_EQ(game().diamond, jade);
        expectSavedAsShown(*this, "album, again");
        return;
    }
    ASSERT_NO_FATAL_FAILURE(logInForTheFirstTime(*this));
    snapshot("1-arrival");
    expectSavedAsShown(*this, "arrival");

    ASSERT_NO_FATAL_FAILURE(errands::playTheFirstMissions(*this));
    EXPECT_EQ(inBackpack(kCarrot), 3);
    snapshot("2-harvest");
    expectSavedAsShown(*this, "harvest");
    logInAgain();
    EXPECT_EQ(inBackpack(kCarrot), 3);
    expectSavedAsShown(*this, "harvest, again");

    ASSERT_NO_FATAL_FAILURE(playTheOpeningAndTheFirstTutorial(*this));
    snapshot("3-tutorial");
    expectSavedAsShown(*this, "first tutorial");
    logInAgain();
    runFor(2);
    EXPECT_FALSE(isOpen(UINAME::Guide));
    EXPECT_TRUE(tutorials().isGuideIdHasOk(kToolTutorial, 0));
    EXPECT_TRUE(MissionSystem::instance->isMissionFinish(kOpeningMission));
    expectSavedAsShown(*this, "first tutorial, again");

    ASSERT_NO_FATAL_FAILURE(helpTheSeedSeller(*this));
    const int favour = talking::tian().favor;
    snapshot("4-townsfolk");
    expectSavedAsShown(*this, "townsfolk");
    logInAgain();
    EXPECT_TRUE(MissionSystem::instance->isMissionFinish(kCarrotsForTian));
    EXPECT_EQ(talking::tian().favor, favour);
    expectSavedAsShown(*this, "townsfolk, again");

    ASSERT_NO_FATAL_FAILURE(goHome(*this));
    ASSERT_NO_FATAL_FAILURE(makeANestAndAWell(*this));
    snapshot("5-crafting");
    expectSavedAsShown(*this, "crafting");
    const std::size_t buildings = game().currentMap->getBuildingList().size();
    const int nests = inBackpack(kNest);
    logInAgain();
    EXPECT_EQ(game().currentMap->getBuildingList().size(), buildings);
    EXPECT_EQ(inBackpack(kNest), nests);
    expectSavedAsShown(*this, "crafting, again");

    ASSERT_NO_FATAL_FAILURE(trade(*this));
    snapshot("6-trade");
    expectSavedAsShown(*this, "trade");
    const int copper = game().money;
    logInAgain();
    EXPECT_EQ(game().money, copper);
    const MutualMarketGoods* listed = ShopSystem::instance->getMutualMarketEntryById(0);
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(listed->itemId, kStone);
    expectSavedAsShown(*this, "trade, again");

    ASSERT_NO_FATAL_FAILURE(drawAndRaiseCards(*this));
    snapshot("7-cards");
    expectSavedAsShown(*this, "cards");
    const std::size_t cards = CharacterSystem::instance->getCards().size();
    const std::size_t squads = CharacterSystem::instance->getAllSquads().size();
    const int level = cardOf(kFirstCard).level;
    logInAgain();
    EXPECT_EQ(CharacterSystem::instance->getCards().size(), cards);
    EXPECT_EQ(CharacterSystem::instance->getAllSquads().size(), squads);
    EXPECT_EQ(cardOf(kFirstCard).level, level);
    expectSavedAsShown(*this, "cards, again");

    Peer& other = peer(kOther);
    ASSERT_NO_FATAL_FAILURE(takeMailAndMakeAFriend(*this, other));
    snapshot("8-friends");
    expectSavedAsShown(*this, "friends");
    logInAgain();
    EXPECT_TRUE(isFriend(other));
    expectSavedAsShown(*this, "friends, again");

    EXPECT_TRUE(startAgain("restarted"));
    EXPECT_THAT(server().refusals(), IsEmpty()) << "after the restart";
}

}  // namespace
}  // namespace kyv
