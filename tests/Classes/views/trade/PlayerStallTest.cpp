/*
 * Plays the market stall's screens as a user would: the tests set listings, level and money box on
 * the shared ShopSystem, open the stall as owner or visitor, tap its widgets and check texts,
 * dialogs, toasts and sent messages. The stall shows the shop's state, so a test sets that up
 * before it opens the view; level and bag changes made behind an open view are announced with an
 * event. The putaway and box dialogs open from taps on the stall, while the older buy pop-up is
 * shown directly.
 */
#include "actors/player/BuildingUse.h"
#include "engine/ui/ScrollView.h"
#include "systems/shops/ShopSystem.h"
#include "tests/Classes/systems/Holdings.h"
#include "views/trade/MutualMarketItem.h"
#include "views/trade/MutualMarketPutawayView.h"
#include "views/trade/MutualMarketViewBuyView.h"
#include "views/trade/MutualMarketViewOnView.h"
#include "world/objects/buildings/Building.h"

namespace kyv {
namespace {

using Mode = MutualMarketPutawayView::Mode;

class PlayerStall : public Holdings {
protected:
    static constexpr int kStallId = 40;
    static constexpr int kWell = 22004;

    PlayerStall() {
        // Level 1 gives 4 places and level 2 gives 16; the counter "1/4" and the grid heights
        // tested below rest on these two rows.
        shop().loadMutualMarketSplitJson(Json::parse(R"([
            {"level": 1, "max": 30, "goodsAmountMax": 4, "base": 0.75, "entries": []},
            {"level": 2, "max": 30, "goodsAmountMax": 16, "base": 0.75, "entries": []}])"));
        shop().setMutualMarketBuildingId(kStallId, kHomeFarmMapId, 1);
        game().money = 1000;
        game().moneyCap = 100000;
        // The axe takes bag place 0 but is left out of the stall's bag grid, so the grid's index
        // runs one behind the bag's: stack0 is the wood at place 1, stack1 the stone at place 2.
        fill({{kAxe, 1}, {kWood, 7}, {kStone, 3}});
    }

    // Events queued during a frame are delivered at its end, so views have reacted by the time the
    // test goes on.
    void frame(float dt) override {
        Holdings::frame(dt);
        deliverEvents();
    }

    static ShopSystem& shop() { return *ShopSystem::instance; }
    // Four stone for 20 as a whole; left is what remains unsold, and 0 makes a sold-out listing
    // that still occupies its slot.
    static void listStone(int slot, int left = 4) {
        shop().addMutualMarketEntry({slot, kStone, 4, 20, left, "石头", ""});
    }

    // The wait comes last so that the caller's next tap finds a view that takes touches. Shop
    // state has to be in place before the call.
    MutualMarketViewOnView& open(bool own, Building* building = nullptr) {
        auto& stall = *views().showView<MutualMarketViewOnView>(UINAME::MutualMarketViewOn);
        stall.setMapData(kStallId, kHomeFarmMapId, own, building);
        waitForTouches();
        return stall;
    }
    static float innerHeight(MutualMarketViewOnView& stall, std::string_view grid) {
        return stall.widget<ui::ScrollView>(grid).innerSize().height;
    }
};

// Two listings are set, yet the counter reads 1/4: the one with nothing left is not counted,
// though it keeps slot 3 occupied.
TEST_F(PlayerStall, TheOwnStallListsTheSelectedStackIntoAnEmptyPlaceAndTakesAListingBack) {
    listStone(1);
    listStone(3, 0);
    MutualMarketViewOnView& stall = open(true);
    EXPECT_EQ(std::tuple(textOf("nameT"), textOf("amountT"), textOf("moneyBoxT")),
              std::tuple("互市等级  一级", "1/4", "0/10000"));
    // The axe is no market goods.
    EXPECT_FALSE(isShowing("ScrollView_bag/stack2"));
    EXPECT_EQ(stall.selectedItem(), bag().at(1));

    tap("ScrollView_bag/stack1");
    EXPECT_EQ(stall.selectedItem(), bag().at(2));
    // Slots 1 and 3 are taken, so slot 0 is empty and a tap on it offers the selected stone for
    // listing.
    tap("ScrollView_hushi/slot0");
    auto& dialog = view<MutualMarketPutawayView>(UINAME::MutualMarketPutaway);
    EXPECT_EQ(std::tuple(dialog.mode(), textOf("txt_name")), std::tuple(Mode::List, templateOf(kStone).name));
    dialog.close();

    // A sold-out listing still holds its place.
    tap("ScrollView_hushi/slot3");
    EXPECT_EQ(view<MutualMarketPutawayView>(UINAME::MutualMarketPutaway).mode(), Mode::TakeBack);
}

TEST_F(PlayerStall, WithNothingListableAnEmptyPlaceAsksForASelection) {
    fill({{kAxe, 1}});
    MutualMarketViewOnView& stall = open(true);
    EXPECT_EQ(stall.selectedItem(), nullptr);
    tap("ScrollView_hushi/slot0");
    EXPECT_FALSE(isOpen(UINAME::MutualMarketPutaway));
    EXPECT_EQ(takeToasts(), Texts{"请在包袱选择上架物品！"});
}

TEST_F(PlayerStall, AVisitorBuysOnlyWhileTheSellersBoxHasRoom) {
    listStone(1);
    listStone(2, 0);
    struct Case {
        int level, box;
        bool opens;
    };
    // At level 1 a box of 9999 still sells and 10000 does not, so the limit itself counts as full.
    // Level 4 refuses even with an empty box.
    for (const Case c : {Case{1, 9999, true}, {1, 10000, false}, {2, 29999, true}, {4, 0, false}}) {
        shop().mutualMarketStall.level = c.level;
        shop().moneyBox = c.box;
        open(false);
        EXPECT_FALSE(isShowing("ScrollView_hushi/goods1")) << "sold out";
        EXPECT_FALSE(isShowing("upgrade"));
        // A visitor's grid numbers only what can be bought: goods0 is the stone in slot 1, and the
        // sold-out slot 2 gets no cell.
        tap("ScrollView_hushi/goods0");
        EXPECT_EQ(isOpen(UINAME::MutualMarketPutaway), c.opens) << c.level << ' ' << c.box;
        EXPECT_EQ(takeToasts(), c.opens ? Texts{} : Texts{"卖家的钱箱满了，无法卖出商品。"});
        // Both views are closed so that the next case opens a stall with its own level and box,
        // and isOpen cannot report this round's dialog.
        views().hideView(UINAME::MutualMarketPutaway);
        views().hideView(UINAME::MutualMarketViewOn);
    }
}

TEST_F(PlayerStall, GridsGrowWithTheirGapsOnlyOnceTheirRowsOutgrowTheScene) {
    MutualMarketViewOnView& stall = open(true);
    const float stallScene = innerHeight(stall, "ScrollView_hushi");
    const float bagScene = innerHeight(stall, "ScrollView_bag");
    ASSERT_EQ(std::tuple(stallScene, bagScene), std::tuple(600.0f, 600.0f));

    // Sixteen places make four rows of 200 with three gaps of 36, or 908; twenty stacks make four
    // rows of 165 with three gaps of 5, or 675. Both exceed the scene's 600, so both grids grow.
    shop().mutualMarketStall.level = 2;
    std::vector<ItemAmount> stacks(20, {kWood, 1});
    fill(stacks, 20);
    postEvent(GameCustomEvent::UPDATE_HUSHI_MARKET_VIEW);
    step();
    EXPECT_EQ(innerHeight(stall, "ScrollView_hushi"), 4 * 200 + 3 * 36);
    EXPECT_EQ(innerHeight(stall, "ScrollView_bag"), 4 * 165 + 3 * 5);
}

TEST_F(PlayerStall, TheOwnerCollectsTheBoxUnlessThePurseIsAtItsCapAndAVisitorCannot) {
    Building& building = build(kWell, kStallId);
    shop().moneyBox = 5000;
    open(false, &building);
    tap("moneyTouch");
    EXPECT_FALSE(isOpen(UINAME::MutualMarketViewBuy));
    views().hideView(UINAME::MutualMarketViewOn);

    open(true, &building);
    tap("moneyTouch");
    EXPECT_EQ(textOf("moneyT"), "5000/10000");
    // Collecting 5000 on top of 1000 would make 6000, above this cap, so nothing is paid out in
    // part: purse and box stay, no message goes out and the dialog remains open.
    game().moneyCap = 5500;
    tap("btn");
    EXPECT_EQ(std::tuple(game().money, shop().moneyBox, sent()), std::tuple(1000, 5000, Frames{}));
    ASSERT_TRUE(isOpen(UINAME::MutualMarketViewBuy));

    game().moneyCap = 100000;
    runFor(0.6f);
    tap("btn");
    EXPECT_EQ(std::tuple(game().money, shop().moneyBox, sent()), std::tuple(6000, 0, Frames{"0370 40,5000"}));
    EXPECT_FALSE(isOpen(UINAME::MutualMarketViewBuy));
    EXPECT_EQ(textOf("moneyBoxT"), "0/10000");
}

TEST_F(PlayerStall, OpeningAStallShowsAnEmptyBoxUntilItsOwnAnswerComes) {
    constexpr int kOwnStall = 22066;
    Building& building = build(kOwnStall, kStallId);
    shop().moneyBox = 5000;
    ASSERT_TRUE(useBuilding({*game().getMapById(kHomeFarmMapId), building, {}, {}}));
    EXPECT_EQ(sent(), Frames{"0368 40,7"});
    // The 5000 left in the model is not shown as this stall's box; the view stays at 0 until the
    // 0368 reply brings the amount.
    EXPECT_EQ(textOf("moneyBoxT"), "0/10000");
    receive("0368 700");
    EXPECT_EQ(textOf("moneyBoxT"), "700/10000");
}

TEST_F(PlayerStall, OnlyTheOwnStallOffersItsUpgrade) {
    constexpr int kOwnStall = 22066;
    Building& building = build(kOwnStall, kStallId);
    auto& stall = *views().showView<MutualMarketViewOnView>(UINAME::MutualMarketViewOn);
    stall.setMapData(kOwnStall, kHomeFarmMapId, false, &building);
    EXPECT_FALSE(isShowing("upgrade"));
    // The same view is handed new data, so the button has to follow the owner flag on each call,
    // not just when the view is created.
    stall.setMapData(kOwnStall, kHomeFarmMapId, true, &building);
    waitForTouches();
    tap("upgrade");
    EXPECT_TRUE(isOpen(UINAME::BulidUpgrade));
}

TEST_F(PlayerStall, TheOlderBuyPopUpPricesWholePiecesOfWhatIsLeft) {
    // Three pieces cost 100 and two are left, so the price is 100 * 2 / 3 = 66, rounded down, and
    // a single piece costs 33.
    const MutualMarketGoods goods{2, kStone, 3, 100, 2, "四字石料", ""};
    const Ref<MutualMarketItem> cell = MutualMarketItem::create();
    cell->setData(goods, 0, 0);
    EXPECT_EQ(std::tuple(cell->widget<ui::Text>("txt_num").string(), cell->widget<ui::Text>("txt_price").string()),
              std::tuple("数量: 2", "售价: 66"));

    shop().addMutualMarketEntry(goods);
    auto& pop = *views().showView<MutualMarketItemPopView>(UINAME::MutualMarketItemPop);
    pop.setData(goods);
    waitForTouches();
    // Kept by value, because the purchase closes this pop-up before the size is compared at the
    // end.
    const Size natural = pop.widget<ui::Text>("txt_name").size();
    EXPECT_EQ(std::tuple(textOf("txt_num"), textOf("txt_price")), std::tuple("2", "66"));
    // The count starts at the two pieces left, so adding one changes neither count nor price.
    tap("Image_add");
    EXPECT_EQ(std::tuple(textOf("txt_num"), textOf("txt_price")), std::tuple("2", "66"));
    runFor(0.6f);
    tap("Image_sub");
    EXPECT_EQ(std::tuple(textOf("txt_num"), textOf("txt_price")), std::tuple("1", "33"));
    runFor(0.6f);
    tap("Image_buy");
    EXPECT_EQ(sent(), Frames{"0141 40,5,2,1"});
    EXPECT_FALSE(isOpen(UINAME::MutualMarketItemPop));

    // A longer name wraps in a box of its own.
    auto& again = *views().showView<MutualMarketItemPopView>(UINAME::MutualMarketItemPop);
    again.setData({2, kStone, 3, 100, 2, "五个字石料", ""});
    EXPECT_EQ(again.widget<ui::Text>("txt_name").size(), (Size{140, 80}));
    EXPECT_NE(natural, (Size{140, 80}));
}

}  // namespace
}  // namespace kyv
