/*
 * Checks the night market (0133 for its lots, 0135 for a sale) and the bulletin board (0087). The
 * fixture logs in as user 77 with 1000 money and an empty backpack, then loads three lots, one of
 * them for an unknown item. Sales are announced to everyone, so the user id in front of the
 * payload decides whether this client pays and receives goods or only sees the stock fall.
 */
#include "systems/shops/ShopSystem.h"
#include "systems/visits/VisitSystem.h"
#include "tests/Classes/systems/Holdings.h"

namespace kyv {
namespace {

class MarketReplies : public Holdings {
protected:
    MarketReplies() {
        game().userId = 77;
        game().money = 1000;
        fill({});
        receive(R"(0133 [{"id": 1, "itemId": 12001, "amount": 5, "originalPrice": 12, "discount": 0.85},
                        {"id": 2, "itemId": 12002, "amount": 3, "originalPrice": 10, "discount": 1},
                        {"id": 3, "itemId": 777, "amount": 3, "originalPrice": 10, "discount": 1}])");
    }

    static ShopSystem& shop() { return *ShopSystem::instance; }
    /// "1:12001x5=51 2:…", the night market's lots with their prices.
    static std::string lots() {
        // Joins the lots into one text, so that a single comparison covers their order, stock and
        // price.
        std::string text;
        for (const NightMarketGoods& goods : shop().getNightMarketEntries()) {
            text += fmt::format("{}{}:{}x{}={}", text.empty() ? "" : " ", goods.id, goods.itemId, goods.amount,
                                goods.total);
        }
        return text;
    }
};

TEST_F(MarketReplies, ALotListReplacesTheLotsAndSkipsItemsThatTheCatalogueLacks) {
    // The price covers the whole lot: 12 * 5 * 0.85 = 51.
    EXPECT_EQ(lots(), "1:12001x5=51 2:12002x3=30");
    EXPECT_EQ(shop().getNightMarketEntryById(1)->frameName, "item_12001");
    EXPECT_EQ(logCount("of unknown item 777 are skipped"), 1);

    receive(R"(0133 [{"id": 4, "itemId": 12001, "amount": 2, "originalPrice": 12}])");
    // The new list replaces the old one. A lot sent without a discount field is priced at 0.
    EXPECT_EQ(lots(), "4:12001x2=0");
    receive("0133 {}");
    EXPECT_EQ(logCount("rejected 0133"), 1);
    EXPECT_EQ(lots(), "4:12001x2=0");
}

TEST_F(MarketReplies, TheBuyerPaysOnConfirmationAndEveryoneSeesTheLotShrink) {
    std::vector<int>& refreshes = listen(GameCustomEvent::UPDATE_NIGHT_MARKET_VIEW);
    CharacterCard& buyer = playAs(1);
    buyer.trade = 100;
    // Has to be read after trade is set, since the expected price below depends on it.
    const double coefficient = buyer.getTradeCoefficient();

    receive(R"(0135 77,{"id": 1, "amount": 2})");
    EXPECT_EQ(slots(), "0:12001x2");
    // Two pieces cost 0.85 * 12 * 2 = 20.4 before the buyer's talent lowers it. The result is
    // rounded down before it is paid.
    EXPECT_EQ(game().money, 1000 - static_cast<int>(std::floor(0.85 * 12 * 2 * (1 - coefficient))));
    // The remaining lot is priced anew for its three pieces: 0.85 * 12 * 3 = 30.6, rounded down to
    // 30.
    EXPECT_EQ(lots(), "1:12001x3=30 2:12002x3=30");

    // Another player's purchase only lowers the stock; a whole lot leaves the table.
    const int money = game().money;
    receive(R"(0135 12,{"id": 2, "amount": 3})");
    receive(R"(0135 77,{"id": 1, "amount": 3})");
    EXPECT_EQ(lots(), "");
    EXPECT_EQ(slots(), "0:12001x5");
    EXPECT_LT(game().money, money);
    EXPECT_EQ(refreshes.size(), 3);
}

TEST_F(MarketReplies, ASaleThatNamesNoLotOrTooLittleChangesNothing) {
    // The first three can be read but name a missing lot or an amount below 1, so they are
    // skipped. The last two, a list as payload and a user id that is no number, are rejected as
    // unreadable.
    for (const char* frame : {R"(0135 77,{"id": 9, "amount": 1})", R"(0135 77,{"id": 1, "amount": 0})",
                              R"(0135 77,{"id": 1, "amount": -4})", R"(0135 77,[1])", R"(0135 x,{"id": 1})"}) {
        receive(frame);
    }
    EXPECT_EQ(logCount("is skipped"), 3);
    EXPECT_EQ(logCount("rejected 0135"), 2);
    EXPECT_EQ(std::tuple(lots(), slots(), game().money), std::tuple("1:12001x5=51 2:12002x3=30", "", 1000));
    // More than is left is the whole lot.
    receive(R"(0135 12,{"id": 2, "amount": 30})");
    EXPECT_EQ(lots(), "1:12001x5=51");
}

TEST_F(MarketReplies, TheBulletinBoardKeepsOffersByIdOutsideAVisit) {
    receive(R"(0087 [{"id": 5, "input": {"money": 30, "itemList": [{"itemId": 12001, "amount": 2}]},
                      "reward": {"rechargeableCoin": 1, "cityExp": 4}}])");
    // Unlike the night market's list, a second message adds to the offers already known.
    receive(R"(0087 [{"id": 6, "input": {}, "reward": {"money": 9}}])");
    ASSERT_EQ(game().billboardExchanges.size(), 2);
    const BillboardExchange& offer = game().billboardExchanges.at(5);
    EXPECT_EQ(std::tuple(offer.cost.money, offer.cost.items.size(), offer.cost.items[0].itemId,
                         offer.cost.items[0].amount, offer.reward.diamond, offer.reward.townExp),
              std::tuple(30, 1U, kWood, 2, 1, 4));

    VisitSystem::instance->zovIrUveToGuest(9);
    // During a visit the message is ignored, so offer 7 does not join the player's own two.
    receive(R"(0087 [{"id": 7, "input": {}, "reward": {}}])");
    EXPECT_EQ(game().billboardExchanges.size(), 2);
}

}  // namespace
}  // namespace kyv
