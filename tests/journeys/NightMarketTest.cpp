#include <cmath>
#include <cstdlib>
#include <ctime>

#include <gmock/gmock.h>

#include "engine/scene/Stage.h"
#include "server/rules/belongings/Belongings.h"
#include "server/rules/belongings/Roster.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/cards/SkillSystem.h"
#include "systems/shops/MarketPrices.h"
#include "systems/shops/ShopSystem.h"
#include "tests/support/game/Journey.h"
#include "views/trade/MutualMarketPutawayView.h"
#include "views/trade/NightMarketItemPopView.h"

namespace kyv {
namespace {

using namespace std::chrono_literals;

constexpr int kTownMapId = 7;
constexpr MapCell kTownGate{39, 0};
constexpr MapCell kNightStall{31, 23};

/// The night market renews at 08:00 local time; the game and the server read the same zone.
void fixTheTimeZone() {
    setenv("TZ", "UTC", 1);
    tzset();
}

void openTheStall(Journey& journey) {
    if (Journey::game().getCurrentMapId() != kTownMapId) {
        journey.walkTo(kTownGate);
        ASSERT_EQ(Journey::game().getCurrentMapId(), kTownMapId);
    }
    journey.approach(kNightStall);
    journey.snapshot("town");
    journey.take(kNightStall);
    ASSERT_TRUE(Journey::isOpen(UINAME::NightMarket));
    journey.waitForTouches();
}

std::vector<NightMarketGoods> lots() { return ShopSystem::instance->getNightMarketEntries(); }

/// What the server charges for so many of the lot, with the current card's talent for trade.
int charge(const NightMarketGoods& lot, int amount) {
    const CharacterCard* buyer = CharacterSystem::instance->getCurrentCard();
    double coefficient = buyer ? buyer->getTradeCoefficient() : 0;
    SkillSystem::instance->checkMutualMarketBuy(lot.itemId, coefficient, buyer);
    return static_cast<int>(market::nightCharge(lot.discount, lot.originalPrice, amount, coefficient));
}

/// The lot pop-up, which nothing in the game opens, made as its Part says over the stall.
void lookAtThePopUp(Journey& journey) {
    auto* pop = Journey::views().showView<NightMarketItemPopView>(UINAME::NightMarketItemPop);
    ASSERT_NE(pop, nullptr);
    pop->setData(lots().front());
    journey.waitForTouches();
    journey.tap("Image_sub");
    journey.snapshot("pop-up");
    journey.tap(Vec2{12, 12});
    EXPECT_FALSE(Journey::isOpen(UINAME::NightMarketItemPop));
}

/// Buys all but `keep` of the selected lot, which is the first.
void buyFirstLot(Journey& journey, int keep) {
    journey.tap("buyBtn");
    ASSERT_TRUE(Journey::isOpen(UINAME::MutualMarketPutaway));
    journey.waitForTouches();
    for (int each = 0; each < keep; ++each) {
        journey.tap("Image_sub");
    }
    journey.snapshot(fmt::format("dialog-{}", keep));
    journey.tap("Image_buy");
    journey.settle();
    EXPECT_FALSE(Journey::isOpen(UINAME::MutualMarketPutaway));
}

/// The cards that buy in the price table: the first card's small talent for trade, and two cards whose skill raises it.
constexpr std::array kBuyers{1, 5, 8};

/// The buyers in the squad, and copper enough for every lot.
void joinTheBuyers(Journey& journey) {
    journey.server().act(Journey::kAccount, [](server::Request& request) {
        for (const int card : kBuyers) {
            server::gainCard(request, card);
        }
        server::Roster& roster = request.edit<server::Roster>();
        roster.squads.at(0) = {kBuyers[0], kBuyers[1], kBuyers[2]};
        request.edit<server::Town>().copper = 100'000;
    });
    journey.logInAgain();
}

int copperOnTheServer(Journey& journey) {
    int copper = 0;
    journey.server().act(Journey::kAccount,
                         [&](server::Request& request) { copper = request.read<server::Town>().copper; });
    return copper;
}

}  // namespace

// Each card buys of each lot, and the server takes what the client's own rule charges, no more and no less.
TEST_F(Journey, NightMarketChargesAlikeOnBothSides) {
    fixTheTimeZone();
    enterFarm();
    joinTheBuyers(*this);
    openTheStall(*this);
    tap(Vec2{12, 12});
    ASSERT_EQ(lots().size(), 4U);

    int purchases = 0;
    for (std::size_t buyer = 0; buyer < kBuyers.size(); ++buyer) {
        CharacterSystem::instance->setCurrent(kBuyers[buyer], true);
        settle();
        ASSERT_EQ(CharacterSystem::instance->getCurrentCard()->id, kBuyers[buyer]);
        for (const NightMarketGoods& lot : lots()) {
            const int amount = std::min(lot.amount, static_cast<int>(buyer) + 1);
            const int expected = charge(lot, amount);
            const int client = game().money;
            const int server = copperOnTheServer(*this);
            ASSERT_EQ(ShopSystem::instance->buyNightMarketGoods(lot.id, amount), PurchaseResult::Ok);
            settle();
            const std::string purchase = fmt::format("card {}, {} of {}", kBuyers[buyer], amount, lot.name);
            EXPECT_EQ(client - game().money, expected) << purchase;
            EXPECT_EQ(server - copperOnTheServer(*this), expected) << purchase;
            ++purchases;
        }
    }
    EXPECT_EQ(purchases, 12);
}

TEST_F(Journey, NightMarket) {
    fixTheTimeZone();
    enterFarm();
    openTheStall(*this);
    EXPECT_EQ(textOf("txt_level"), "夜市 一级");
    EXPECT_EQ(textOf("moneyT"), std::to_string(game().money));
    EXPECT_EQ(textOf("shopT"), "4/4");
    // The clock starts at 02:00, and the walk to the town takes less than a minute.
    EXPECT_THAT(textOf("txt_downTime"), testing::StartsWith("刷新时间5:59:"));
    snapshot("stall");

    const NightMarketGoods first = lots().front();
    const int money = game().money;
    const int held = inBackpack(first.itemId);
    buyFirstLot(*this, 2);
    ASSERT_EQ(lots().front().id, first.id);
    EXPECT_EQ(lots().front().amount, 2);
    EXPECT_EQ(game().money, money - charge(first, first.amount - 2));
    EXPECT_EQ(inBackpack(first.itemId), held + first.amount - 2);
    EXPECT_EQ(textOf("shopT"), "4/4");

    buyFirstLot(*this, 0);
    EXPECT_EQ(textOf("shopT"), "3/4");
    EXPECT_EQ(ShopSystem::instance->getNightMarketEntryById(first.id), nullptr);
    EXPECT_EQ(game().money, money - charge(first, first.amount - 2) - charge(first, 2));
    EXPECT_EQ(textOf("moneyT"), std::to_string(game().money));
    snapshot("bought");
    const int spent = game().money;
    tap(Vec2{12, 12});
    EXPECT_FALSE(isOpen(UINAME::NightMarket));

    logInAgain();
    EXPECT_EQ(lots().size(), 3U);
    EXPECT_EQ(game().money, spent);
    EXPECT_EQ(inBackpack(first.itemId), held + first.amount);

    skipTime(6h);
    logInAgain();
    openTheStall(*this);
    EXPECT_EQ(textOf("shopT"), "4/4");
    EXPECT_THAT(textOf("txt_downTime"), testing::StartsWith("刷新时间23:59:"));
    lookAtThePopUp(*this);
}

TEST_F(Journey, NightMarketInAWideWindow) {
    fixTheTimeZone();
    Stage::get().setFrameSize({2400, 1080});
    enterFarm();
    openTheStall(*this);
    snapshot("stall");
    tap("buyBtn");
    waitForTouches();
    snapshot("dialog");
    tap(Vec2{12, 12});
    lookAtThePopUp(*this);
}

}  // namespace kyv
