#include "engine/io/Json.h"
#include "engine/scene/Stage.h"
#include "engine/ui/Controls.h"
#include "server/core/Request.h"
#include "server/rules/world/Buildings.h"
#include "systems/shops/ShopSystem.h"
#include "tests/journeys/Teammates.h"
#include "tests/support/game/Journey.h"
#include "views/trade/MutualMarketPutawayView.h"
#include "views/trade/MutualMarketViewOnView.h"

namespace kyv {
namespace {

constexpr MapCell kStall{65, 18};
constexpr int kWood = 12001;
constexpr int kDockTag = 22;
constexpr const char* kVisitor = "13800000002";
/// The store's 兴旺灯笼, which carries what the first fourteen town levels take, for 100 jade.
constexpr int kLantern = 19;

void openStall(Journey& journey) {
    journey.take(kStall);
    ASSERT_TRUE(journey.waitUntil([] { return Journey::isOpen(UINAME::MutualMarketViewOn); }));
    journey.settle();
    journey.waitForTouches();
}

void closeStall(Journey& journey) {
    journey.tap(Vec2{12, 12});
    ASSERT_FALSE(Journey::isOpen(UINAME::MutualMarketViewOn));
}

/// Selects the backpack's stack of that item in the open stall.
void selectStack(Journey& journey, int itemId) {
    const std::vector<Item*> listable = MutualMarketViewOnView::getBagItems();
    const auto found = std::ranges::find(listable, itemId, &Item::itemId);
    ASSERT_NE(found, listable.end()) << itemId;
    journey.tap(fmt::format("ScrollView_bag/stack{}", found - listable.begin()));
}

/// Moves the dialog's price slider so far from its middle.
void slidePrice(Journey& journey, float percent) {
    const Rect track = journey.showing("priceSlider").worldBox();
    const float y = track.y + track.height / 2;
    journey.drag({track.x + track.width / 2, y}, {track.x + track.width * percent / 100, y});
}

/// The other player, a friend, buys the lantern that brings its town to level 15, sends a card from its dock to the
/// player's town and walks in once it has arrived, as its game would.
void visitFrom(Journey& journey, Peer& visitor) {
    visitor.send("0151 0");
    visitor.send(fmt::format("0148 0,{},3", kLantern));
    ASSERT_THAT(visitor.take(148), testing::ElementsAre("0148 OK"));
    ASSERT_THAT(visitor.take(318), testing::ElementsAre("0318 15"));
    server::Site dock;
    journey.server().act(visitor.account(),
                         [&](server::Request& request) { dock = server::buildingsTagged(request, kDockTag).at(0); });
    visitor.send(fmt::format("0173 {},{},{}", dock.mapId, dock.buildingId, Journey::game().userId));
    ASSERT_EQ(visitor.take(173).size(), 1u);
    visitor.send("0114 2");
    const std::vector<std::string> sailed = visitor.take(114);
    ASSERT_EQ(sailed.size(), 1u);
    const int taskId = Json::parse(sailed.front().substr(5))["id"].asInt();
    journey.skipTime(std::chrono::minutes(30));
    visitor.send(fmt::format("0116 {}", taskId));
    ASSERT_THAT(visitor.take(116), testing::ElementsAre("0116 OK"));
}

/// The visitor buys so many of the goods in that place of the player's stall, and is answered.
void buyAtTheStall(Journey& journey, Peer& visitor, int place, int amount) {
    const int stallId = ShopSystem::instance->mutualMarketStall.buildingId;
    visitor.send(
        fmt::format("0141 {},{},{},{}", stallId, ShopSystem::instance->mutualMarketStall.mapId, place, amount));
    ASSERT_EQ(visitor.take(146).size(), 1u) << "the purchase is refused";
    journey.settle();
}

std::string listingOf(int place) {
    const MutualMarketGoods* goods = ShopSystem::instance->getMutualMarketEntryById(place);
    return goods ? fmt::format("{}x{}/{} for {}", goods->itemId, goods->remainingItemAmount, goods->itemAmount,
                               goods->totalPrice)
                 : "none";
}

TEST_F(Journey, PlayerMarket) {
    if (startName() == "again") {
        enterFarm();
        openStall(*this);
        EXPECT_EQ(textOf("moneyBoxT"), "45/10000");
        EXPECT_EQ(listingOf(0), "none");
        return;
    }
    enterFarm();
    const int copper = game().money;
    openStall(*this);
    EXPECT_EQ(std::tuple(textOf("nameT"), textOf("amountT"), textOf("moneyBoxT")),
              std::tuple("互市等级  一级", "0/4", "0/10000"));
    selectStack(*this, kWood);
    tap("ScrollView_hushi/slot0");
    ASSERT_TRUE(isOpen(UINAME::MutualMarketPutaway));
    waitForTouches();
    // Twenty pieces of wood at 3 copper, less 0.5 % for each piece above ten, are worth 57.
    EXPECT_EQ(textOf("txt_price"), "57");
    slidePrice(*this, 70);
    EXPECT_EQ(std::tuple(textOf("txt_price_fudu"), textOf("txt_price")), std::tuple("4%", "60"));
    snapshot("listing");
    tap("Image_buy");
    settle();
    EXPECT_EQ(std::tuple(listingOf(0), inBackpack(kWood), textOf("amountT")),
              std::tuple("12001x20/20 for 60", 0, "1/4"));
    snapshot("listed");

    // Taken back, and listed again.
    tap("ScrollView_hushi/slot0");
    waitForTouches();
    tap("Image_buy");
    settle();
    EXPECT_EQ(std::tuple(listingOf(0), inBackpack(kWood)), std::tuple("none", 20));
    selectStack(*this, kWood);
    tap("ScrollView_hushi/slot0");
    waitForTouches();
    slidePrice(*this, 70);
    tap("Image_buy");
    settle();
    closeStall(*this);

    // A friend from another town sails over and buys five; the player's stall shows what is left at once.
    neighboursOff();
    Peer& visitor = peer(kVisitor);
    teammates::becomeFriends(*this, visitor);
    visitFrom(*this, visitor);
    buyAtTheStall(*this, visitor, 0, 5);
    EXPECT_EQ(listingOf(0), "12001x15/20 for 60");

    // 60 copper for twenty is 15 for five.
    openStall(*this);
    EXPECT_EQ(textOf("moneyBoxT"), "15/10000");
    tap("moneyTouch");
    ASSERT_TRUE(isOpen(UINAME::MutualMarketViewBuy));
    waitForTouches();
    EXPECT_EQ(textOf("moneyT"), "15/10000");
    snapshot("box");
    tap("btn");
    settle();
    EXPECT_FALSE(isOpen(UINAME::MutualMarketViewBuy));
    EXPECT_EQ(std::tuple(game().money - copper, textOf("moneyBoxT")), std::tuple(15, "0/10000"));
    closeStall(*this);

    // The rest of the lot goes while the player is away from the stall.
    const auto visitorHas = [&](std::string_view frame) {
        return Json::parse(server().ask(kVisitor, frame).at(0).substr(5));
    };
    const int visitorCopper = visitorHas("0015 ")["money"].asInt();
    buyAtTheStall(*this, visitor, 0, 15);
    EXPECT_EQ(listingOf(0), "none");
    // 45 copper for fifteen, less the 1.6 % of the visitor's card, with a trade of 80.
    EXPECT_EQ(visitorCopper - visitorHas("0015 ")["money"].asInt(), 44);

    logInAgain();
    EXPECT_EQ(listingOf(0), "none");
    openStall(*this);
    EXPECT_EQ(std::tuple(textOf("moneyBoxT"), textOf("amountT")), std::tuple("45/10000", "0/4"));
    snapshot("sold-out");
    closeStall(*this);
    const Json visitorBag = visitorHas("0024 ")["list"];
    int wood = 0;
    for (const Json& stack : visitorBag.items()) {
        wood += stack["itemId"].asInt() == kWood ? stack["amount"].asInt() : 0;
    }
    EXPECT_EQ(wood, 40) << "the new account's twenty, and the twenty bought";
    EXPECT_TRUE(startAgain("again"));
}

TEST_F(Journey, PlayerStallInAWideWindow) {
    Stage::get().setFrameSize({2400, 1080});
    enterFarm();
    openStall(*this);
    const Rect window = showing("stallFrame").worldBox();
    for (const char* part : {"ScrollView_hushi", "ScrollView_bag", "moneyTouch", "upgrade", "sortBtn", "amountT"}) {
        const Rect box = showing(part).worldBox();
        EXPECT_TRUE(window.contains(box.origin()) && window.contains({box.maxX(), box.maxY()})) << part;
    }
    snapshot("stall");
    tap("moneyTouch");
    waitForTouches();
    snapshot("box");
}

}  // namespace
}  // namespace kyv
