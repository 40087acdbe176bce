#include "engine/scene/Stage.h"
#include "engine/ui/Controls.h"
#include "server/core/Request.h"
#include "server/rules/belongings/Stalls.h"
#include "server/rules/world/Buildings.h"
#include "systems/shops/ShopSystem.h"
#include "tests/support/game/Journey.h"
#include "views/trade/MutualMarketPutawayView.h"
#include "views/trade/MutualMarketViewOnView.h"

namespace kyv {
namespace {

constexpr MapCell kStall{65, 18};
constexpr int kWood = 12001;
constexpr int kStallTag = 23;
constexpr const char* kVisitor = "13800000002";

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
        EXPECT_EQ(textOf("moneyBoxT"), "0/10000");
        EXPECT_EQ(listingOf(0), "12001x15/20 for 60");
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

    // A visitor from another town buys five. The server keeps no visits yet, so it is told both sides itself.
    server().tokenFor(kVisitor);
    std::int64_t visitorId = 0;
    server().act(kVisitor, [&](server::Request& request) { visitorId = request.userId(); });
    server::StallSale sale;
    server().act(kAccount, [&](server::Request& request) {
        const server::Site stall = server::buildingsTagged(request, kStallTag).at(0);
        sale = server::sellFromStall(request, stall, 0, 5, visitorId);
    });
    server().act(kVisitor, [&](server::Request& request) { server::buyFromStall(request, sale, 0); });
    settle();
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

    const auto visitorHas = [&](std::string_view frame) {
        return Json::parse(server().ask(kVisitor, frame).at(0).substr(5));
    };
    const int visitorCopper = visitorHas("0015 ")["money"].asInt();
    logInAgain();
    EXPECT_EQ(listingOf(0), "12001x15/20 for 60");
    EXPECT_EQ(visitorHas("0015 ")["money"].asInt(), visitorCopper);
    const Json visitorBag = visitorHas("0024 ")["list"];
    EXPECT_TRUE(std::ranges::any_of(visitorBag.items(), [](const Json& stack) {
        return stack["itemId"].asInt() == kWood && stack["amount"].asInt() >= 5;
    }));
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
