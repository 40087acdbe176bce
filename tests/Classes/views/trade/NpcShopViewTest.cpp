/*
 * Checks a shopkeeper's shop and the dialog in which an amount is bought or sold. stockShelf()
 * fills ShopSystem's entries for a test npc, and openShop() or offer() shows the matching view and
 * hands it its goods. The tests then call the views' button handlers directly and look at the
 * amounts, the bag, the money and the sent frames. Stock and bag have to be filled before a view
 * opens on them.
 */
#include "engine/ui/ScrollView.h"
#include "systems/shops/ShopSystem.h"
#include "tests/Classes/systems/Holdings.h"
#include "views/trade/BuyOrSellView.h"
#include "views/trade/NewNpcShopView.h"

namespace kyv {
namespace {

constexpr int kTestNpc = 99;

class NpcShopView : public Holdings {
protected:
    NpcShopView() { game().money = 1000; }

    void frame(float dt) override {
        Holdings::frame(dt);
        deliverEvents();
    }

    // Replaces the npc's whole shelf with equal carrot entries, as the layout depends on their
    // number.
    static void stockShelf(int entries) {
        ShopSystem::instance->npcShopEntries[kTestNpc] =
            std::vector<ShopEntry>(entries, ShopEntry{.npcId = kTestNpc, .itemId = kCarrot});
    }

    NewNpcShopView& openShop() {
        auto& shop = *views().showView<NewNpcShopView>(UINAME::NewNpcShop);
        shop.initData(kTestNpc);
        return shop;
    }

    // Opens the dialog for selling the stack that is in this slot now; a later fill() can take the
    // stack away under the open dialog.
    BuyOrSellView& offer(int slot) {
        auto& dialog = *views().showView<BuyOrSellView>(UINAME::BuyOrSell);
        dialog.initBackData(BuyOrSellView::Sell, bag().at(slot));
        return dialog;
    }
};

// Up to three rows of goods and four of stacks keep the scene's height; beyond, the lists are as high as their rows.
TEST_F(NpcShopView, ListsGrowByTheirRowsOnceTheSceneIsFull) {
    struct Case {
        int count;
        float shelf;
        float sellList;
    };
    stockShelf(1);
    fill({});
    const NewNpcShopView& designed = openShop();
    // Both heights are copied before the loop, because the loop hides this view.
    const float shelfInScene = designed.findWidget<ui::ScrollView>("scroll_shop")->innerSize().height;
    const float sellInScene = designed.findWidget<ui::ScrollView>("scroll_backpack")->innerSize().height;
    for (const Case& each : {Case{12, shelfInScene, sellInScene},
                             {13, 4 * 200 + 3 * 36, sellInScene},
                             {20, 5 * 200 + 4 * 36, sellInScene},
                             {21, 6 * 200 + 5 * 36, 5 * 165 + 4 * 5}}) {
        views().hideView(UINAME::NewNpcShop);
        stockShelf(each.count);
        fill(std::vector<ItemAmount>(each.count, {kWood, 1}), 40);
        NewNpcShopView& shop = openShop();
        EXPECT_EQ(shop.widget<ui::ScrollView>("scroll_shop").innerSize().height, each.shelf) << each.count;
        EXPECT_EQ(shop.widget<ui::ScrollView>("scroll_backpack").innerSize().height, each.sellList) << each.count;
        EXPECT_EQ(shop.widget<ui::Text>("backpackT").string(), fmt::format("{}/120", each.count));
        EXPECT_EQ(shop.selectedEntry(), &shop.entries().front());
    }
}

TEST_F(NpcShopView, TypedAmountsStayWithinWhatMayBeTraded) {
    struct Case {
        std::string typed;
        int amount;
    };
    fill({{kWood, 7}});
    BuyOrSellView& dialog = offer(0);
    // Input without a number counts as 1 and a negative one is raised to 1. A number too long for
    // an int ends at the stack's 7 instead of wrapping round.
    for (const Case& each : {Case{"", 1}, {"ab", 1}, {"5", 5}, {"12", 7}, {"-3", 1}, {"99999999999999999999", 7}}) {
        dialog.setAmount(each.typed);
        EXPECT_EQ(dialog.amount(), each.amount) << each.typed;
    }
    dialog.rightCallBack();
    EXPECT_EQ(dialog.amount(), 7) << "the stack holds no more";

    // Buying uses the same view name as selling, so the sell dialog is closed first.
    views().hideView(UINAME::BuyOrSell);
    stockShelf(1);
    openShop().recipeLayoutCallBack();
    auto* buying = views().getView<BuyOrSellView>(UINAME::BuyOrSell);
    ASSERT_NE(buying, nullptr);
    buying->setAmount("150");
    // Without a purchase limit a typed amount stops at kUnlimitedShown, but the plus button may go
    // past it.
    EXPECT_EQ(buying->amount(), BuyOrSellView::kUnlimitedShown);
    buying->rightCallBack();
    EXPECT_EQ(buying->amount(), BuyOrSellView::kUnlimitedShown + 1) << "plus has no bound without a limit";
}

TEST_F(NpcShopView, AUsedUpSellQuotaKeepsTheAmountAtNothing) {
    templateOf(kWood).sellLimit = 3;
    // The count is what is left of the limit, so 0 of 3 means that the quota is used up. The lower
    // bound of 1 then gives way to 0.
    templateOf(kWood).sellCount = 0;
    fill({{kWood, 7}});
    BuyOrSellView& dialog = offer(0);
    dialog.rightCallBack();
    dialog.leftCallBack();
    dialog.setAmount("4");
    EXPECT_EQ(dialog.amount(), 0);
    dialog.buyBtnCallBack();
    EXPECT_TRUE(isOpen(UINAME::BuyOrSell));
    EXPECT_EQ(slots(), "0:12001x7");
    EXPECT_TRUE(sent().empty());
}

TEST_F(NpcShopView, ASaleStopsAtTheCopperCapAndAtAStackThatHasGone) {
    fill({{kWood, 7}});
    // Leaves room for a single coin, so the sale does not fit and the stack must stay.
    game().money = game().moneyCap - 1;
    offer(0).buyBtnCallBack();
    EXPECT_TRUE(isOpen(UINAME::BuyOrSell)) << "the cap's toast, and nothing more";
    EXPECT_EQ(slots(), "0:12001x7");

    game().money = 0;
    BuyOrSellView& dialog = offer(0);
    fill({{kStone, 7}});
    // Announced before the call that logs it. The dialog was opened on wood, so the stone now in
    // slot 0 must not be sold in its place.
    expectLog("the stack of slot 0 is gone before its sale");
    dialog.buyBtnCallBack();
    EXPECT_FALSE(isOpen(UINAME::BuyOrSell));
    EXPECT_EQ(slots(), "0:12002x7");
    EXPECT_EQ(game().money, 0);
    EXPECT_TRUE(sent().empty());
}

}  // namespace
}  // namespace kyv
