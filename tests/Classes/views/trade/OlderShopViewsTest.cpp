/*
 * Checks the older shop view, where goods and stacks share one details panel and one set of amount
 * buttons. open() stocks the shelf, puts the view into the scene and waits until it takes touches.
 * The tests choose a cell by its number, call the button handlers and compare the bag, the texts
 * and the tips that the view adds as its own children. A trade rebuilds the cells, so a cell is
 * looked up again by number after each one.
 */
#include "engine/ui/ScrollView.h"
#include "systems/shops/ShopSystem.h"
#include "tests/Classes/systems/Holdings.h"
#include "views/cards/TipErrorView.h"
#include "views/trade/NpcShopView.h"

namespace kyv {
namespace {

constexpr int kTestNpc = 99;

class OlderShop : public Holdings {
protected:
    OlderShop() {
        game().money = 1000;
        game().townLevel = 1;
        fill({{kWood, 7}, {kStone, 3}});
    }

    void frame(float dt) override {
        Holdings::frame(dt);
        deliverEvents();
    }

    NpcShopView& open(int goods) {
        ShopSystem::instance->npcShopEntries[kTestNpc] =
            std::vector<ShopEntry>(goods, ShopEntry{.npcId = kTestNpc, .itemId = kCarrot, .price = {10, {}}});
        view_ = NpcShopView::create();
        if (!view_) {
            throw std::runtime_error("the shop's scene does not load");
        }
        scene().addChild(view_);
        view_->initUI(kTestNpc);
        waitForTouches();
        return *view_;
    }

    // Counts the tips that are direct children of the view; a trade that is refused without a word
    // leaves this at 0.
    int tips() const {
        return static_cast<int>(std::ranges::count_if(view_->children(), [](const Ref<Node>& child) {
            return dynamic_cast<const TipErrorView*>(child.get()) != nullptr;
        }));
    }

    // Goods have negative numbers and stacks positive ones, both counted from 1: "-1" is the first
    // goods on the shelf and "2" the second stack in the bag.
    ui::Layout& cell(std::string_view number) {
        return showing<ui::Layout>(fmt::format("{}/{}", number[0] == '-' ? "scroll_shop" : "scroll_backpack", number));
    }

    Ref<NpcShopView> view_;
};

TEST_F(OlderShop, TheGoodsGridGrowsByTheNumberOfGoods) {
    NpcShopView& shop = open(8);
    // Each single goods adds 98, less 20 at the end, with 740 as the least height. Eight give 764,
    // so both cases here are already above that minimum.
    EXPECT_EQ(shop.widget<ui::ScrollView>("scroll_shop").innerSize().height, std::max(740.0f, 98.0f * 8 - 20));
    // Takes the first shop out of the scene before open() adds another, so the second is the one
    // on show.
    scene().removeChild(view_);
    EXPECT_EQ(open(10).widget<ui::ScrollView>("scroll_shop").innerSize().height, 98 * 10 - 20);
}

TEST_F(OlderShop, ASecondTapOnTheChosenCellHidesTheDetailsAndAThirdShowsThem) {
    NpcShopView& shop = open(2);
    EXPECT_TRUE(isShowing("text_noSelect"));
    // The details panel and the hint that nothing is chosen take turns, so one of the two is
    // visible after each tap.
    for (const bool shown : {true, false, true}) {
        tap(cell("-1"));
        EXPECT_EQ(isShowing("panel_Data"), shown);
        EXPECT_EQ(isShowing("text_noSelect"), !shown);
    }
    EXPECT_EQ(textOf("text_limit"), "购买次数不限");
    tap(cell("1"));
    EXPECT_FALSE(shop.buying());
    EXPECT_EQ(textOf("text_needMoney"), "¥3") << "the wood's sell price";
}

TEST_F(OlderShop, TheAmountButtonsStayBetweenOneAndTheCap) {
    // The count is what is left to buy, so 99 pieces are allowed and the amount is capped there.
    templateOf(kCarrot).buyLimit = 99;
    templateOf(kCarrot).buyCount = 99;
    NpcShopView& shop = open(1);
    tap(cell("-1"));
    for (int press = 0; press < 6; ++press) {
        shop.rightCallBack();
    }
    // The "more" buttons move by 10. From 7 this would give -3, so the amount stops at 1; further
    // down, 95 + 10 stops at 99.
    shop.leftMoreCallBack();
    EXPECT_EQ(shop.amount(), 1) << "from 7";
    for (int press = 0; press < 9; ++press) {
        shop.rightMoreCallBack();
    }
    EXPECT_EQ(shop.amount(), 91);
    for (int press = 0; press < 4; ++press) {
        shop.rightCallBack();
    }
    shop.rightMoreCallBack();
    EXPECT_EQ(shop.amount(), 99) << "from 95";
    EXPECT_EQ(textOf("text_num"), "99个");
}

TEST_F(OlderShop, HoldingACellShowsItsPanelAfterHalfASecond) {
    templateOf(kCarrot).purchaseLevel = 2;
    open(1);
    const Vec2 at = screenCenter(cell("-1"));
    touchDown(at);
    // Just short of the half second, so the release must end the hold without a panel.
    runFor(0.4f);
    EXPECT_FALSE(isShowing("infoPanel"));
    touchUp(at);
    EXPECT_FALSE(isShowing("infoPanel")) << "released too early";

    touchDown(at);
    runFor(0.6f);
    ASSERT_TRUE(isShowing("infoPanel"));
    const Node& panel = showing("infoPanel");
    EXPECT_EQ(panel.anchor(), (Vec2{1, 1})) << "the top row shows its panel below";
    EXPECT_EQ(panel.childByTag<ui::Text>(2)->string(), "购买价格：30");
    EXPECT_EQ(panel.childByTag<ui::Text>(3)->string(), "购买次数：无限");
    EXPECT_EQ(panel.childByTag<ui::Text>(5)->string(), "购买等级：2");
    touchUp(at);
    EXPECT_FALSE(isShowing("infoPanel"));
}

TEST_F(OlderShop, OnlyATradeThatGoesThroughSaysSo) {
    // Nothing is left of the one allowed purchase, so the button changes neither the bag nor the
    // number of tips.
    templateOf(kCarrot).buyLimit = 1;
    templateOf(kCarrot).buyCount = 0;
    NpcShopView& shop = open(1);
    tap(cell("-1"));
    shop.buyBtnCallBack();
    EXPECT_EQ(slots(), "0:12001x7 1:12002x3") << "the day's purchase is used up";
    EXPECT_EQ(tips(), 0);

    // Gives the wood enough sales left for the two pieces sold below.
    templateOf(kWood).sellCount = 99;
    tap(cell("1"));
    // Raises the amount from 1 to 2, so the stack goes from 7 to 5 and its cell must show the new
    // count.
    shop.rightCallBack();
    shop.buyBtnCallBack();
    EXPECT_EQ(slots(), "0:12001x5 1:12002x3");
    EXPECT_EQ(shop.selection(), 1);
    EXPECT_EQ(cell("1").childByTag<ui::Text>(1)->string(), "5");
    EXPECT_EQ(tips(), 1) << "交易成功";
}

TEST_F(OlderShop, AStackOfAKindThatNoShopBuysSaysSoAndStays) {
    fill({{kWood, 7}, {kAxe, 1}});
    NpcShopView& shop = open(1);
    // The axe is the second stack. The refusal is shown as a tip too, so its text is checked
    // beside the count.
    tap(cell("2"));
    shop.buyBtnCallBack();
    EXPECT_EQ(slots(), "0:12001x7 1:3001x1");
    EXPECT_EQ(tips(), 1);
    EXPECT_EQ(textOf("text_tip"), "该物品不可出售！");
}

TEST_F(OlderShop, AfterAPurchaseTheRebuiltGridKeepsTheChosenGoodsMarked) {
    NpcShopView& shop = open(2);
    tap(cell("-2"));
    shop.buyBtnCallBack();
    ASSERT_EQ(tips(), 1) << "交易成功";
    EXPECT_TRUE(isShowing("panel_Data"));
    // Looked up after the purchase, so these are the rebuilt cells: green marks the chosen goods
    // and the others are white.
    EXPECT_EQ(cell("-2").backgroundColor(), (Color{0, 255, 0}));
    EXPECT_EQ(cell("-1").backgroundColor(), kWhite);
}

}  // namespace
}  // namespace kyv
