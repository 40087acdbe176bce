/*
 * Checks the market's goods grid, its backpack strip and the pop-up that a tap on goods opens. The
 * fixture fills the bag and lists three lots of wood in the shared ShopSystem; open() then puts a
 * MarketView into the scene and posts the update event, and the frame override delivers it so that
 * the lists get built. From there popUp() taps the first goods, and the tests drive the returned
 * pop-up with typed amounts, held touches and taps.
 */
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextField.h"
#include "systems/shops/ShopSystem.h"
#include "systems/trade/NightMarketModel.h"
#include "tests/Classes/systems/Holdings.h"
#include "views/trade/MarketView.h"

namespace kyv {
namespace {

// Appends matches below the node, but not the node itself. A parent comes before its children, and
// the search goes on below a match, so nested matches are found too.
template <class T>
void collect(const Node& node, std::vector<T*>& found) {
    for (const Ref<Node>& child : node.children()) {
        Node* each = child.get();
        if (!each) {
            continue;
        }
        if (auto* wanted = dynamic_cast<T*>(each)) {
            found.push_back(wanted);
        }
        collect(*each, found);
    }
}

/// Every node of that type below `node`, depth first.
template <class T>
std::vector<T*> allBelow(Node& node) {
    std::vector<T*> found;
    collect(node, found);
    return found;
}

class MarketList : public Holdings {
protected:
    MarketList() {
        fill({{kWood, 5}, {kStone, 2}, {kCarrot, 3}, {kAxe, 1}, {kRod, 1}});
        for (int id = 0; id < 3; ++id) {
            ShopSystem::instance->addMutualMarketEntry({id, kWood, 4, 40, 4, "木材", "item_12001"});
        }
    }

    // Delivers the posted events after each frame, so a test that steps or runs time needs no call
    // of its own.
    void frame(float dt) override {
        Holdings::frame(dt);
        deliverEvents();
    }

    MarketView& open(int mode) {
        view_ = MarketView::create();
        if (!view_) {
            throw std::runtime_error("the market's scene does not load");
        }
        scene().addChild(view_);
        view_->setMapData(4, 5, mode);
        // The posted event waits for the delivery at the end of the next frame, so the step has to
        // follow before the lists can be read.
        postEvent(GameCustomEvent::UPDATE_HUSHI_MARKET_VIEW);
        step();
        return *view_;
    }

    /// Taps the first goods and returns the pop-up that it puts over them.
    MarketItemPopView& popUp() {
        tap(showing("ScrollView_hushi/Panel_bg"));
        const auto popups = popUps();
        if (popups.empty()) {
            throw std::runtime_error("no pop-up");
        }
        return *popups.front();
    }

    /// Every pop-up open over the goods.
    std::vector<MarketItemPopView*> popUps() const {
        return view_ ? allBelow<MarketItemPopView>(*view_) : std::vector<MarketItemPopView*>{};
    }

    // Holds a reference of its own beside the scene's; while it is empty, popUps() returns an
    // empty list.
    Ref<MarketView> view_;
};

TEST_F(MarketList, ShowsTheGoodsTwoToARowAndTheBackpackInItsStrip) {
    // Gives the model one entry beforehand, so that the last check can tell that opening the
    // market emptied its list.
    NightMarketModel::getInstance()->processedGetMutualMarketGoodsList(R"([{"id": 1, "itemId": 12001}])");
    MarketView& market = open(MarketView::Buy);
    auto& grid = market.widget<ui::ScrollView>("ScrollView_hushi");
    EXPECT_GE(grid.innerSize().height, 600);
    const auto cells = allBelow<MarketItem>(grid);
    ASSERT_EQ(cells.size(), 3U);
    EXPECT_EQ(cells[2]->parent()->position(), (Vec2{0, grid.innerSize().height - 300}))
        << "the third starts the second row";
    EXPECT_FALSE(market.widget("layout_bag").isVisible());
    EXPECT_EQ(market.widget("layout_hushi").position(), (Vec2{960, 540}));

    // Counts the visible icons, one for each of the five stacks from the fixture; the pushed value
    // itself has no meaning.
    std::vector<int> shown;
    for (const ui::Image* icon : allBelow<ui::Image>(market.widget("ScrollView_bag"))) {
        if (icon->name() == "img_icon" && icon->isVisible()) {
            shown.push_back(1);
        }
    }
    EXPECT_EQ(shown.size(), 5U);
    EXPECT_TRUE(NightMarketModel::getInstance()->getHushiMarketGoodsListData().empty()) << "the model's lists go";
}

TEST_F(MarketList, ThePopUpTakesTheTypedAmountAndAHeldPrice) {
    open(MarketView::Shelve);
    MarketItemPopView& popup = popUp();
    EXPECT_EQ(popup.widget<ui::Text>("txt_cz").string(), "上架");
    // Empty and non-numeric input fall back to 1. The 12 is taken as typed although the lot holds
    // 4, so the lot does not bound the amount in this mode.
    for (const auto& [typed, amount] : {std::pair{"1", 1}, {"12", 12}, {"", 1}, {"x", 1}}) {
        popup.takeAmount(typed);
        EXPECT_EQ(popup.amount(), amount) << typed;
    }
    EXPECT_EQ(popup.widget<ui::Text>("txt_price").string(), "40");

    const Vec2 plus = screenCenter(popup.widget("txt_jia"));
    touchDown(plus);
    // Holding has a delay: nothing happens within 2 seconds, but by 3.5 seconds the price has
    // begun to rise.
    runFor(2);
    EXPECT_EQ(popup.shelfPrice(), 0);
    runFor(1.5f);
    // The value reached by now depends on the frames run so far, so it is read here and the later
    // checks count from it.
    const int raised = popup.shelfPrice();
    EXPECT_GT(raised, 0);
    step(3);
    EXPECT_EQ(popup.shelfPrice(), raised + 3) << "one in every frame";
    touchUp(plus);
    // Three more frames after the release must leave the price alone.
    step(3);
    EXPECT_EQ(popup.shelfPrice(), raised + 3);
}

TEST_F(MarketList, ThePopUpBuysOrShelvesAndStays) {
    game().money = 1000;
    bag().setUsableSlots(10);
    open(MarketView::Buy);
    MarketItemPopView& popup = popUp();
    EXPECT_EQ(popup.widget<ui::Text>("txt_cz").string(), "购买");
    popup.takeAmount("2");
    tap(popup.widget("txt_cz"));
    // The first cell shows id 2, the entry added last. The frame starts with 0,0 although open()
    // gave the view 4,5, as this fixture sets no market building in the shop.
    EXPECT_EQ(sent(), Frames{"0141 0,0,2,2"}) << "the last goods, on top";
    EXPECT_EQ(popUps().size(), 1U);
    // Aims 140 pixels left of and below the panel's centre, where a tap closes the pop-up that the
    // purchase left open.
    tap(screenCenter(popup.widget("Panel_root")) - Vec2{140, 140});
    EXPECT_TRUE(popUps().empty());
}

}  // namespace
}  // namespace kyv
