/*
 * Covers the market where players sell to each other: purchases (0146), listings that go (0147),
 * the full list (0140), delisting (0145) and the money box (0368). Most tests put one listing of
 * wood on sale, push a frame, and compare money, backpack and unsold amount together, so that a
 * half-applied purchase shows up. A frame that is rejected must change none of them.
 */
#include "core/MainGame.h"
#include "systems/shops/ShopSystem.h"
#include "systems/visits/VisitSystem.h"
#include "tests/Classes/systems/Holdings.h"

namespace kyv {
namespace {

class MutualMarketReplies : public Holdings {
protected:
    MutualMarketReplies() {
        game().userId = kUserId;
        game().money = 1000;
        game().moneyCap = 100000;
        shop.setMutualMarketBuildingId(4, 5, 1);
    }

    /// Ten pieces of wood for 100 copper, of which `left` are unsold.
    void listWood(int left = 10, int listed = 10) {
        shop.addMutualMarketEntry({.id = 2,
                                   .itemId = kWood,
                                   .itemAmount = listed,
                                   .totalPrice = 100,
                                   .remainingItemAmount = left,
                                   .name = "木材",
                                   .frameName = ""});
    }

    // Tells a listing that is gone (-1) from one that is sold out but still there (0).
    int left() {
        const MutualMarketGoods* goods = shop.getMutualMarketEntryById(2);
        return goods ? goods->remainingItemAmount : -1;
    }

    // Bound before the constructor's body runs, which already uses it.
    ShopSystem& shop = *ShopSystem::instance;
};

TEST_F(MutualMarketReplies, APurchasePaysTheListedShareLessTheBuyersTalentAndShrinksTheListing) {
    // In each payload the number in front is the buyer, and remainingItemAmount is how many pieces
    // were bought. Buying 3 of 10 for 100 costs 30 and leaves 7 unsold. With a trade of 500 the
    // same purchase costs 27. Buyer 8 is someone else, so only the listing shrinks, and asking for
    // 12 of 10 simply ends it.
    struct Case {
        const char* payload;
        int trade;
        int copper, wood, left, rejected;
    };
    // -1 left: the listing is gone.
    const Case cases[] = {
        {"7,{\"id\":2,\"remainingItemAmount\":3}", 0, 970, 3, 7, 0},
        {"7,{\"id\":2,\"remainingItemAmount\":3}", 500, 973, 3, 7, 0},
        {"8,{\"id\":2,\"remainingItemAmount\":3}", 0, 1000, 0, 7, 0},
        {"7,{\"id\":2,\"remainingItemAmount\":10}", 0, 900, 10, -1, 0},
        {"8,{\"id\":2,\"remainingItemAmount\":12}", 0, 1000, 0, -1, 0},
        {"7,{\"id\":2,\"remainingItemAmount\":0}", 0, 1000, 0, 10, 1},
        {"7,{\"id\":2,\"remainingItemAmount\":-4}", 0, 1000, 0, 10, 1},
        {"7,{\"id\":3,\"remainingItemAmount\":1}", 0, 1000, 0, 10, 1},
        {"7,", 0, 1000, 0, 10, 1},
        {"{\"id\":2,\"remainingItemAmount\":1}", 0, 1000, 0, 10, 1},
    };
    CharacterCard& buyer = playAs(1);
    for (const Case& c : cases) {
        // The cases share one game, so backpack, money, talent and listing are set up again for
        // each.
        fill({});
        game().money = 1000;
        buyer.trade = c.trade;
        listWood();
        // Earlier cases have left their own lines in the log, so only the increase counts.
        const int rejectedBefore = logCount("rejected 0146");
        const std::vector<int>& refreshes = listen(GameCustomEvent::UPDATE_HUSHI_MARKET_VIEW);

        receive(std::string("0146 ") + c.payload);

        EXPECT_EQ(std::tuple(game().money, bag().getItemAmountByItemId(kWood), left()),
                  std::tuple(c.copper, c.wood, c.left))
            << c.payload;
        EXPECT_EQ(logCount("rejected 0146") - rejectedBefore, c.rejected) << c.payload;
        // A rejected frame must not redraw the market either.
        EXPECT_EQ(refreshes.size(), c.rejected ? 0U : 1U) << c.payload;
    }
}

TEST_F(MutualMarketReplies, AListingWithNothingListedIsNotBoughtFrom) {
    fill({});
    // The price of a purchase is a share of the listed amount. With zero listed there is no share
    // to work out, so the frame is rejected and the listing stays.
    listWood(0, 0);
    receive("0146 7,{\"id\":2,\"remainingItemAmount\":1}");
    EXPECT_EQ(std::tuple(game().money, bag().getItemAmountByItemId(kWood), left()), std::tuple(1000, 0, 0));
    EXPECT_EQ(logCount("rejected 0146"), 1);
}

TEST_F(MutualMarketReplies, AGuestSeesAHostsListingGoWithoutTakingItsGoods) {
    fill({});
    listWood(4);
    // From here until the visit ends, 0147 concerns the host's market. The listing disappears, but
    // its four unsold pieces do not go into the guest's backpack.
    VisitSystem::instance->zovIrUveToGuest(8);
    receive("0147 2");
    VisitSystem::instance->zovIruveLeaveGuest();
    EXPECT_EQ(std::tuple(left(), bag().getItemAmountByItemId(kWood)), std::tuple(-1, 0));

    receive("0147 x");
    EXPECT_EQ(logCount("rejected 0147"), 1);
}

TEST_F(MutualMarketReplies, TheListAndTheDelistingNameOnlyWhatTheClientKnows) {
    fill({});
    listWood();
    // The list replaces what was there, so listing 2 is gone. Item 777 is unknown and left out,
    // which leaves only listing 1.
    receive(R"(0140 [{"id":1,"itemId":12001,"itemAmount":5,"totalPrice":50,"remainingItemAmount":2},
                     {"id":3,"itemId":777,"itemAmount":5,"totalPrice":50,"remainingItemAmount":5}])");
    ASSERT_NE(shop.getMutualMarketEntryById(1), nullptr);
    // The frame carries no name, so it is filled in from the item's template.
    EXPECT_EQ(shop.getMutualMarketEntryById(1)->name, templateOf(kWood).name);
    EXPECT_EQ(std::tuple(left(), shop.mutualMarketGoods.size()), std::tuple(-1, 1U));

    // No listing 9 is known, so the frame is rejected and no wood is handed out for it.
    receive(R"(0145 {"id":9,"itemId":12001,"itemAmount":5,"totalPrice":50,"remainingItemAmount":2})");
    EXPECT_EQ(std::tuple(logCount("rejected 0145"), bag().getItemAmountByItemId(kWood)), std::tuple(1, 0));
    // Delisting returns the 2 unsold pieces, not the 5 that were listed.
    receive(R"(0145 {"id":1,"itemId":12001,"itemAmount":5,"totalPrice":50,"remainingItemAmount":2})");
    EXPECT_EQ(std::tuple(shop.mutualMarketGoods.size(), bag().getItemAmountByItemId(kWood)), std::tuple(0U, 2));

    receive("0140 {}");
    EXPECT_EQ(logCount("rejected 0140"), 1);
}

TEST_F(MutualMarketReplies, TheMoneyBoxTakesAWholeNumberAndNothingElse) {
    const std::vector<int>& refreshes = listen(GameCustomEvent::UPDATE_HUSHI_MONEY_VIEW);
    // Only this frame is accepted. The negative number and the word are rejected, leave the 2500
    // in place and cause no refresh.
    receive("0368 2500");
    receive("0368 -3");
    receive("0368 lots");
    EXPECT_EQ(std::tuple(shop.moneyBox, refreshes.size(), logCount("rejected 0368")), std::tuple(2500, 1U, 2));
}

TEST_F(MutualMarketReplies, VisitedStallsOfferOnlyWhatIsLeft) {
    // Listing 2 is sold out but still stored, so it has to be filtered out when the offers are
    // collected.
    listWood(0);
    shop.addMutualMarketEntry({.id = 5, .itemId = kStone, .itemAmount = 2, .remainingItemAmount = 1});
    const std::vector<MutualMarketGoods> offered = shop.getMutualMarketEntries();
    ASSERT_EQ(offered.size(), 1U);
    EXPECT_EQ(offered[0].id, 5);
}

}  // namespace
}  // namespace kyv
