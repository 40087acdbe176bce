/*
 * Checks the night market from its stall view down to the model that keeps the server's replies.
 * The tests fill ShopSystem's lots through stock(), then open the stall or post the update event
 * so that its grid is built from them. A tap on a lot selects it, and the buy button hands the
 * selection to the shared purchase dialog. The countdown, the lot card, the separate pop-up and
 * the model are tested without the stall view. Frames have no event delivery of their own here, so
 * a test calls deliverEvents() after posting.
 */
#include <cstdlib>
#include <ctime>

#include "engine/ui/ScrollView.h"
#include "systems/shops/ShopSystem.h"
#include "systems/trade/NightMarketModel.h"
#include "tests/Classes/systems/Holdings.h"
#include "views/trade/MutualMarketPutawayView.h"
#include "views/trade/NightMarketItem.h"
#include "views/trade/NightMarketItemPopView.h"
#include "views/trade/NightMarketView.h"

namespace kyv {
namespace {

constexpr int kNightStall = 22057;

class NightMarketScreens : public Holdings {
protected:
    NightMarketScreens() {
        game().money = 321;
        fill({{kWood, 5}, {kStone, 2}});
    }

    static ShopSystem& shop() { return *ShopSystem::instance; }
    // Replaces the lots with ids 1 to `lots`. Lot n holds n wood at 10 with a factor of 0.5, so
    // its total is 5 * n: lot 3 has three pieces for 15. An open stall shows the change after the
    // update event.
    static void stock(int lots) {
        shop().nightMarketGoods.clear();
        for (int id = 1; id <= lots; ++id) {
            shop().addNightMarketEntry({id, kWood, id, 10, 0.5, 5 * id, "木材", "item_12001"});
        }
    }
    NightMarketView& open() {
        auto& stall = *views().showView<NightMarketView>(UINAME::NightMarket);
        // No building is passed, so the stall has nothing to upgrade and hides its upgrade button.
        stall.setMapData(kNightStall, 7, nullptr);
        waitForTouches();
        return stall;
    }
    /// The positions of the goods cells, and of the selection frame after them.
    static std::vector<Vec2> cells(NightMarketView& stall) {
        std::vector<Vec2> places;
        for (const Ref<Node>& child : stall.widget<ui::ScrollView>("scrollMarket").inner().children()) {
            // The scroll view also holds a ui::Layout for each lot, which takes the taps. Skipping
            // those leaves the cells, with the selection frame last.
            if (!dynamic_cast<ui::Layout*>(child.get())) {
                places.push_back(child->position());
            }
        }
        return places;
    }
};

TEST_F(NightMarketScreens, TheCountdownRunsToTheNextEightInTheMorning) {
    // The expected texts count to eight o'clock in local time, so the zone is fixed to UTC;
    // tzset() makes the C library take up the changed variable.
    setenv("TZ", "UTC", 1);
    tzset();
    const std::int64_t midnight = 1'767'571'200'000;  // 5 January
    const std::int64_t second = 1000;
    const std::int64_t hour = 3600 * second;
    const struct {
        std::int64_t at;
        const char* text;
    } cases[] = {
        {midnight + 8 * hour - second, "刷新时间0:0:1"},
        {midnight + 8 * hour, "刷新时间24:0:0"},
        {midnight + 8 * hour + hour / 2, "刷新时间23:30:0"},
        {midnight + 23 * hour + hour / 2, "刷新时间8:30:0"},
        // The last day of the month rolls into the next.
        {midnight + 26 * 24 * hour + 9 * hour, "刷新时间23:0:0"},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(NightMarketView::countdownText(each.at), each.text) << each.at;
    }
}

TEST_F(NightMarketScreens, TheStallShowsItsLevelPurseLotsAndBackpack) {
    stock(2);
    NightMarketView& stall = open();
    EXPECT_EQ(std::tuple(textOf("txt_level"), textOf("moneyT"), textOf("backpackT"), textOf("shopT")),
              std::tuple("夜市 一级", "321", "2/120", "2/4"));
    EXPECT_FALSE(isShowing("upgrade"));
    EXPECT_EQ(stall.widget<ui::ScrollView>("ScrollView_bg").inner().children().size(), 2U);

    // Thirteen lots give four rows; the frame hangs 3 pixels above the first cell.
    stock(13);
    postEvent(GameCustomEvent::UPDATE_NIGHT_MARKET_VIEW);
    deliverEvents();
    const std::vector<Vec2> places = cells(stall);
    // Thirteen cells and the selection frame.
    ASSERT_EQ(places.size(), 14U);
    EXPECT_EQ(stall.widget<ui::ScrollView>("scrollMarket").innerSize().height, 908);
    // The thirteenth lot opens the fourth row, so there are four columns. The first cell lies at
    // 902, 3 below the frame's 905, and (902 - 200) / 3 gives 234 from row to row.
    EXPECT_EQ(places[12], (Vec2{77.5f, 200}));
    EXPECT_EQ(places[13], (Vec2{77.5f, 905}));
}

TEST_F(NightMarketScreens, BuyingHandsTheChosenLotToTheDialog) {
    stock(3);
    NightMarketView& stall = open();
    EXPECT_EQ(stall.selected().id, 1);
    // Collects what cells() leaves out: the layouts that take the taps, in the order of the lots,
    // so index 2 belongs to lot 3.
    std::vector<const Node*> areas;
    for (const Ref<Node>& child : stall.widget<ui::ScrollView>("scrollMarket").inner().children()) {
        if (dynamic_cast<ui::Layout*>(child.get())) {
            areas.push_back(child.get());
        }
    }
    ASSERT_EQ(areas.size(), 3U);
    tap(*areas[2]);
    EXPECT_EQ(stall.selected().id, 3);
    tap("buyBtn");
    auto& dialog = view<MutualMarketPutawayView>(UINAME::MutualMarketPutaway);
    // The dialog starts with the whole lot: three pieces for 3 * 10 * 0.5 = 15.
    EXPECT_EQ(std::tuple(dialog.mode(), dialog.amount(), dialog.price()),
              std::tuple(MutualMarketPutawayView::Mode::BuyNight, 3, 15));
    dialog.close();

    // A refresh selects the first lot again.
    postEvent(GameCustomEvent::UPDATE_NIGHT_MARKET_VIEW);
    deliverEvents();
    EXPECT_EQ(stall.selected().id, 1);
}

TEST_F(NightMarketScreens, AStallWithoutLotsBuysNothingUntilItHasSome) {
    stock(0);
    NightMarketView& stall = open();
    EXPECT_EQ(textOf("shopT"), "0/4");
    // With no lots the selection frame is missing too, as cells() would have returned its
    // position.
    EXPECT_TRUE(cells(stall).empty());
    tap("buyBtn");
    EXPECT_FALSE(isOpen(UINAME::MutualMarketPutaway));

    stock(1);
    // The new lot can be bought once this event has refreshed the stall, which selects the first
    // lot.
    postEvent(GameCustomEvent::UPDATE_NIGHT_MARKET_VIEW);
    deliverEvents();
    tap("buyBtn");
    EXPECT_TRUE(isOpen(UINAME::MutualMarketPutaway));
}

TEST_F(NightMarketScreens, AStallWithAnUpgradeOffersIt) {
    Building& building = build(kNightStall, 3);
    // Opened by hand because open() passes no building; the upgrade button needs one, here on the
    // home farm's map.
    auto& stall = *views().showView<NightMarketView>(UINAME::NightMarket);
    stall.setMapData(kNightStall, kHomeFarmMapId, &building);
    waitForTouches();
    tap("upgrade");
    EXPECT_TRUE(isOpen(UINAME::BulidUpgrade));
}

TEST_F(NightMarketScreens, ThePopUpBuysPartOfALotNeverAboveItsPrice) {
    auto& pop = *views().showView<NightMarketItemPopView>(UINAME::NightMarketItemPop);
    // The fields fit together: 10 pieces at 7 with a factor of 0.8 make the total of 56.
    pop.setData({4, kWood, 10, 7, 0.8, 56, "木材", "item_12001"});
    waitForTouches();
    EXPECT_EQ(std::tuple(textOf("txt_num"), textOf("txt_price")), std::tuple("10", "56"));
    tap("Image_add");
    EXPECT_EQ(pop.amount(), 10);
    tap("Image_sub");
    // Nine pieces cost 9 * 7 * 0.8 = 50.4, which is rounded up to 51.
    EXPECT_EQ(std::tuple(textOf("txt_num"), textOf("txt_price")), std::tuple("9", "51"));
    // Until here the pop-up worked from the lot given to setData. The purchase goes through the
    // shop, so the stall and a lot with the same id 4 have to be there before the button is
    // tapped.
    shop().nightMarketStall = {.mapId = 7, .buildingId = 3, .level = 1};
    shop().addNightMarketEntry({4, kWood, 10, 7, 0.8, 56, "木材", "item_12001"});
    game().money = 1000;
    tap("Image_buy");
    // Building 3, map 7, lot 4 and the nine chosen pieces.
    EXPECT_EQ(sent(), Frames{"0134 3,7,4,9"});
    EXPECT_FALSE(isOpen(UINAME::NightMarketItemPop));
}

TEST_F(NightMarketScreens, ALotCardShowsAmountAndPrice) {
    // The card is in no scene, so this reference keeps it alive; its texts can be read straight
    // after setData.
    const Ref<NightMarketItem> card = NightMarketItem::create();
    card->setData({4, kWood, 10, 7, 0.8, 56, "木材", "item_12001"}, 1, 2);
    EXPECT_EQ(std::tuple(card->widget<ui::Text>("txt_num").string(), card->widget<ui::Text>("txt_price").string()),
              std::tuple("数量: 10", "售价: 56"));
}

TEST_F(NightMarketScreens, TheMarketModelKeepsWhatItsRepliesSay) {
    NightMarketModel& model = *NightMarketModel::getInstance();
    model.processedGetNightMarketGoodsList(R"([{"id": 1, "itemId": 12001, "amount": 3, "originalPrice": 9},
                                               {"id": 2, "itemId": 12001, "amount": 4, "discount": 0.5}])");
    // A second list replaces the first, so lots 1 and 2 are gone from the result below.
    model.processedGetNightMarketGoodsList(R"([{"id": 3, "itemId": 12001, "amount": 3, "originalPrice": 9},
                                               {"id": 4, "itemId": 12001, "amount": 4, "discount": 0.5},
                                               {"id": 5, "itemId": 12002, "amount": 1, "discount": 0.5}])");
    // A purchase reply may come with a leading number or as a bare object. It is matched by
    // itemId, so lots 3 and 4 both change, while the unknown 777 changes nothing.
    model.processedBuyNightMarketGoodsCallBack(R"(77,{"itemId": 12001, "amount": 1, "originalPrice": 2})");
    model.processedBuyNightMarketGoodsCallBack(R"({"itemId": 777, "amount": 9})");
    std::vector<std::tuple<int, int, int, double>> lots;
    for (const NightMarketGoods& goods : model.getGoodsListData()) {
        lots.emplace_back(goods.id, goods.amount, goods.originalPrice, goods.discount);
    }
    // Lots 3 and 4 take amount 1 and price 2 and keep their ids. The reply has no discount, so lot
    // 4 loses its 0.5 and reads 0. Lot 5 is of another kind and stays; the price it came without
    // is 0.
    EXPECT_EQ(lots, (std::vector<std::tuple<int, int, int, double>>{{3, 1, 2, 0}, {4, 1, 2, 0}, {5, 1, 0, 0.5}}));

    model.processedGetMutualMarketGoodsList(R"([{"itemId": 12001, "itemAmount": 3, "totalPrice": 30}])");
    // Unlike the night market's list, a second reply here is appended to the first.
    model.processedGetMutualMarketGoodsList(R"([{"itemId": 12002, "remainingItemAmount": 1}])");
    ASSERT_EQ(model.getHushiMarketGoodsListData().size(), 2U);
    EXPECT_EQ(model.getHushiMarketGoodsListData()[1].remainingItemAmount, 1);
    model.clearData();
    EXPECT_TRUE(model.getGoodsListData().empty());

    // The requests write their arguments in the order given. The 0134 sent here has no amount,
    // unlike the one the dialogs send.
    model.reqYeshiGetGoods(3, 7);
    model.reqYeshiBuyGoods(3, 7, 2);
    model.reqHushiShangjiaGoods(4, 5, 12001, 6);
    EXPECT_EQ(sent(), (Frames{"0133 3,7", "0134 3,7,2", "0139 4,5,12001,6"}));
}

}  // namespace
}  // namespace kyv
