#include "engine/scene/Stage.h"
#include "systems/shops/ShopSystem.h"
#include "tests/support/game/Journey.h"
#include "views/trade/MarketView.h"
#include "views/trade/NpcShopView.h"

namespace kyv {
namespace {

constexpr int kSeedSeller = 1;
constexpr int kWood = 12001;

class OlderMarketsInAWindow : public Journey, public testing::WithParamInterface<Size> {};

// Nothing opens these two screens; made as their own code makes them, they still fit the window.
TEST_P(OlderMarketsInAWindow, ShowTheirGridsAndPopUps) {
    Stage::get().setFrameSize(GetParam());
    enterFarm();
    const Ref<NpcShopView> shop = NpcShopView::create();
    views().addChildUILayer(shop);
    shop->initUI(kSeedSeller);
    waitForTouches();
    tap(showing("scroll_shop/-2"));
    snapshot("shop");
    shop->removeFromParent();

    for (int id = 0; id < 3; ++id) {
        ShopSystem::instance->addMutualMarketEntry({id, kWood, 4 + id, 40, 4 + id, "木材", "item_12001"});
    }
    const Ref<MarketView> market = MarketView::create();
    views().addChildUILayer(market);
    market->setMapData(0, 0, MarketView::Shelve);
    market->updateScorllData();
    waitForTouches();
    tap(showing("ScrollView_hushi/Panel_bg"));
    snapshot("market");

    // Side by side, the two windows keep inside the window and apart, and each grid inside its own frame.
    const auto within = [](const Rect& outer, const Rect& inner) { return outer.intersection(inner) == inner; };
    const Rect window{{}, Stage::get().designSize()};
    const Rect goods = showing("hushiFrame").worldBox();
    const Rect bag = showing("bagFrame").worldBox();
    EXPECT_TRUE(within(window, goods));
    EXPECT_TRUE(within(window, bag));
    EXPECT_FALSE(goods.intersects(bag));
    EXPECT_TRUE(within(goods, showing("ScrollView_hushi").worldBox()));
    EXPECT_TRUE(within(bag, showing("ScrollView_bag").worldBox()));
}

INSTANTIATE_TEST_SUITE_P(Aspects, OlderMarketsInAWindow, testing::Values(Size{1920, 1080}, Size{2400, 1080}),
                         [](const testing::TestParamInfo<Size>& info) {
                             return fmt::format("{}x{}", info.param.width, info.param.height);
                         });

}  // namespace
}  // namespace kyv
