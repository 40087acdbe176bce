/*
 * Drives the shop system through town purchases, sales and the two markets, and compares result
 * codes, money, bag slots and the frames sent. The fixture loads one price split and sets the
 * market building before each test, so a listing can be priced and addressed at once. Reading the
 * sent frames also empties them, so each check sees what was sent since the one before.
 */
#include "systems/shops/ShopSystem.h"

#include "tests/Classes/systems/Holdings.h"

namespace kyv {
namespace {

using enum PurchaseResult;

}  // namespace

// GoogleTest finds this printer by argument-dependent lookup, which searches kyv but not its
// unnamed namespace. That is why the definition stands between the two unnamed blocks.
std::ostream& operator<<(std::ostream& out, const PriceBand& band) {
    return out << band.middle << " between " << band.minimum << " and " << band.maximum;
}

namespace {

class ShopTest : public Holdings {
protected:
    ShopTest() {
        shop.loadMutualMarketSplitJson(Json::parse(R"([{"level": 1, "max": 30, "base": 0.75,
            "entries": [{"amount": 10, "modifier": 0.005}, {"amount": 20, "modifier": 0.01}]}])"));
        // The 4 and 5 come back as the first two fields of the market frames 0139 and 0141.
        shop.setMutualMarketBuildingId(4, 5, 1);
    }

    static MutualMarketGoods listing(int itemId, int amount, int totalPrice) {
        return {1, itemId, amount, totalPrice, amount, "", ""};
    }

    ShopSystem& shop = *ShopSystem::instance;
};

// Each step removes just the obstacle reported before it, so the next result shows which check
// follows. Three carrots cost 30 copper and 6 wood. The 7 wood lie in two slots: the first is used
// up, the second keeps 1, and the carrots land in the freed slot 0.
TEST_F(ShopTest, APurchaseMeetsItsObstaclesInOrderAndThenPaysCopperAndItems) {
    Item& carrot = templateOf(kCarrot);
    carrot.price = {10, {{kWood, 2}}};
    carrot.purchaseLevel = 2;
    carrot.buyLimit = 5;
    carrot.buyCount = 2;
    fill({{kWood, 5}}, 1);

    EXPECT_EQ(shop.buyItem(777, 3), NoSuchGoods);
    EXPECT_EQ(shop.buyItem(kCarrot, 3), BackpackFull);
    bag().setUsableSlots(3);
    EXPECT_EQ(shop.buyItem(kCarrot, 3), MoneyShort);
    game().money = 30;
    EXPECT_EQ(shop.buyItem(kCarrot, 3), LevelTooLow);
    game().townLevel = 2;
    EXPECT_EQ(shop.buyItem(kCarrot, 3), LimitReached);
    carrot.buyCount = 3;
    EXPECT_EQ(shop.buyItem(kCarrot, 3), PriceItemsShort);
    fill({{kWood, 5}, {kWood, 2}}, 3);
    EXPECT_EQ(shop.buyItem(kCarrot, 3), Ok);

    EXPECT_EQ(slots(), "0:10005x3 1:12001x1");
    EXPECT_EQ(std::tie(game().money, carrot.buyCount), std::tuple(0, 0));
    EXPECT_EQ(sent(), Frames{"0044 10005,3"});
}

TEST_F(ShopTest, SellingPaysByQualityWithinTheQuotaAndTheCap) {
    Item& carrot = templateOf(kCarrot);
    carrot.sellPrice.money = 25;
    carrot.sellLimit = carrot.sellCount = 3;
    fill({{kAxe, 1}, {kCarrot, 5}});
    bag().at(1)->setQuality(2);

    shop.sellItem(0, 1);
    shop.sellItem(1, 4);
    // This is the one sale that goes through: the 4 before it exceed the quota of 3. With an empty
    // purse beforehand, 70 copper means 35 a carrot, as quality 2 lifts the base price of 25.
    shop.sellItem(1, 2);
    game().moneyCap = 70;
    // One carrot is still within the quota, but the purse already stands at the cap, so nothing is
    // sold.
    shop.sellItem(1, 1);
    EXPECT_EQ(sent(), Frames{"0045 2,2"});
    EXPECT_EQ(std::tie(game().money, carrot.sellCount), std::tuple(70, 1));
    EXPECT_EQ(slots(), "0:3001x1 1:10005x3");
}

TEST_F(ShopTest, MarketPricesFallWithTheBuyersTalent) {
    CharacterCard& buyer = playAs(1);
    shop.addNightMarketEntry({1, kWood, 3, 100, 0.8, 0, "", ""});
    shop.addMutualMarketEntry(listing(kWood, 7, 100));
    struct Case {
        bool atNight;
        int trade, count, price;
    };
    // At night 3 goods cost 100 * 0.8 * 3 = 240. In the mutual market 100 is the price of all 7,
    // so 2 cost 28.57, cut to 28. A talent of 500 takes a tenth off: 216 and 25.
    for (const Case c : {Case{true, 0, 3, 240}, {true, 500, 3, 216}, {false, 0, 2, 28}, {false, 500, 2, 25}}) {
        const auto buy = [&] {
            return c.atNight ? shop.buyNightMarketGoods(1, c.count) : shop.buyMutualMarketGoods(1, c.count);
        };
        buyer.trade = c.trade;
        // One copper too few must fail and the exact sum must pass, which pins the price without
        // reading it.
        game().money = c.price - 1;
        EXPECT_EQ(buy(), MoneyShort) << c.price;
        game().money = c.price;
        EXPECT_EQ(buy(), Ok) << c.price;
    }
    EXPECT_EQ(sent(), (Frames{"0134 0,0,1,3", "0134 0,0,1,3", "0141 4,5,1,2", "0141 4,5,1,2"}));

    game().money = 1000;
    EXPECT_EQ(shop.buyNightMarketGoods(1, 4), LimitReached);
    EXPECT_EQ(shop.buyNightMarketGoods(2, 1), NoSuchGoods);
    EXPECT_EQ(shop.buyNightMarketGoods(1, 0), Ok);
    EXPECT_EQ(sent(), Frames{});
}

TEST_F(ShopTest, TheListingBandNarrowsWithTheAmount) {
    templateOf(kWood).sellPrice.money = 10;
    // The band is 0.75 and 1.25 times the middle price, with fractions cut off. Units beyond an
    // entry's amount lower the price by its modifier: 20 wood lose 10 * 0.005, so 200 becomes 190,
    // and 30 lose a further 10 * 0.01, so 300 becomes 255.
    EXPECT_EQ(shop.getUploadItemPrice(kWood, 10), (PriceBand{100, 75, 125}));
    EXPECT_EQ(shop.getUploadItemPrice(kWood, 20), (PriceBand{190, 142, 237}));
    EXPECT_EQ(shop.getUploadItemPrice(kWood, 30), (PriceBand{255, 191, 318}));
}

// A table can make the band's ends lie beyond what an int holds; they stop at its ends, on every processor.
TEST_F(ShopTest, TheListingBandOfAnOutlandishTableStopsAtTheEndsOfAnInt) {
    templateOf(kWood).sellPrice.money = 10;
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case {
        const char* limits;
        PriceBand band;
    };
    for (const Case& each : {
             Case{R"("base": 1e300, "entries": [])", {100, kMax, kMin}},
             Case{R"("base": -1e300, "entries": [])", {100, kMin, kMax}},
             Case{R"("base": 0.75, "entries": [{"amount": 1, "modifier": -1e300}])", {kMax, kMax, kMax}},
             Case{R"("base": 1e300, "entries": [{"amount": 1, "modifier": 1e300}])", {kMin, kMin, kMax}},
         }) {
        shop.loadMutualMarketSplitJson(Json::parse(fmt::format(R"([{{"level": 1, "max": 30, {}}}])", each.limits)));
        EXPECT_EQ(shop.getUploadItemPrice(kWood, 10), each.band) << each.limits;
    }
}

TEST_F(ShopTest, AListingReplacesTheOldOneOnceThatFitsBack) {
    shop.addMutualMarketEntry(listing(kStone, 4, 20));
    // One slot is usable, so the 50 wood in slot 2 do not count towards the 9 that can be listed,
    // and the 4 stones of the old listing have nowhere to return to.
    fill({{kWood, 9}, {0, 0}, {kWood, 50}}, 1);
    EXPECT_EQ(shop.getMaxUploadableItemCount(kWood), 9);
    EXPECT_EQ(shop.uploadMutualMarketGoods(kWood, 6, 33, 1), BackpackFull);

    bag().setUsableSlots(2);
    EXPECT_EQ(shop.uploadMutualMarketGoods(kWood, 6, 33, 1), Ok);
    EXPECT_EQ(sent(), (Frames{"0145 1", "0139 4,5,12001,6,33,1"}));
    // Delisting puts the 4 stones into slot 1, and the upload then takes 6 of the 9 wood in slot
    // 0. The repeated upload callback takes no more.
    shop.mutualDelistCallback(*shop.getMutualMarketEntryById(1));
    shop.mutualUploadCallback();
    shop.mutualUploadCallback();
    EXPECT_EQ(slots(), "0:12001x3 1:12002x4 2:12001x50");
    EXPECT_EQ(shop.getMutualMarketEntryById(1)->remainingItemAmount, 6);
}

}  // namespace
}  // namespace kyv
