#include "core/MainGame.h"
#include "engine/scene/Stage.h"
#include "engine/ui/ScrollView.h"
#include "tests/support/game/Journey.h"
#include "tests/support/server/ServerTest.h"
#include "views/trade/DispatchCenterView.h"
#include "views/trade/DispatchItem.h"

namespace kyv {
namespace {

constexpr MapCell kStorehouse{71, 18};
constexpr int kWood = 12001;
constexpr int kStone = 12002;
constexpr int kCarrotSeed = 8006;

void openBoard(Journey& journey) {
    journey.take(kStorehouse);
    ASSERT_TRUE(journey.waitUntil([] { return Journey::isOpen(UINAME::DispatchCenter); }));
    journey.settle();
    journey.waitForTouches();
}

/// The placers of the open orders, cell by cell.
std::string placers(Journey& journey) {
    std::string names;
    for (const Ref<Node>& child : journey.showing<ui::ScrollView>("scrollview").inner().children()) {
        if (auto* cell = dynamic_cast<DispatchItem*>(child.get())) {
            names += (names.empty() ? "" : " ") + cell->widget<ui::Text>("cardname").string();
        }
    }
    return names;
}

void tapOrder(Journey& journey, int index) {
    auto* cell = journey.showing<ui::ScrollView>("scrollview").childByTag<DispatchItem>(index);
    ASSERT_NE(cell, nullptr) << index;
    journey.tap(cell->frame());
}

void submit(Journey& journey) {
    journey.tap("finish");
    journey.settle();
}

struct Purse {
    int copper;
    int jade;
    int wood;

    bool operator==(const Purse&) const = default;
};
Purse purse() { return {Journey::game().money, Journey::game().diamond, Journey::inBackpack(kWood)}; }

TEST_F(Journey, Orders) {
    if (startName() == "again") {
        enterFarm();
        openBoard(*this);
        EXPECT_EQ(placers(*this), "老铁 田婶 田婶");
        EXPECT_EQ(textOf("refresh"), "(免费刷新次数0/3)");
        EXPECT_EQ(purse(), (Purse{70, 190, 8}));
        return;
    }
    enterFarm();
    openBoard(*this);
    EXPECT_EQ(textOf("buildname"), "农家货栈");
    EXPECT_EQ(placers(*this), "田婶 老铁 田婶");
    EXPECT_EQ(textOf("refresh"), "(免费刷新次数3/3)");
    snapshot("board");

    // The smith's order asks for more copper than the purse holds.
    tapOrder(*this, 1);
    snapshot("unaffordable");
    takeToasts();
    submit(*this);
    EXPECT_THAT(takeToasts(), testing::Contains("所需资源不够!"));
    EXPECT_EQ(purse(), (Purse{500, 200, 20}));

    // Five logs for 80 copper: the order leaves the grid, and its reward comes from the server.
    tapOrder(*this, 0);
    submit(*this);
    EXPECT_THAT(takeToasts(), testing::Contains("订单已交付，获得铜钱×80！"));
    EXPECT_EQ(placers(*this), "老铁 田婶");
    EXPECT_EQ(purse(), (Purse{580, 200, 15}));
    snapshot("submitted");

    // Now the smith's order can be paid, and then the last one.
    submit(*this);
    EXPECT_THAT(takeToasts(), testing::Contains("订单已交付，获得石料×4！"));
    EXPECT_EQ(purse(), (Purse{20, 200, 10}));
    EXPECT_EQ(inBackpack(kStone), 4);
    submit(*this);
    EXPECT_EQ(placers(*this), "");
    EXPECT_EQ(purse(), (Purse{70, 190, 8}));
    EXPECT_EQ(inBackpack(kCarrotSeed), 15 + 3);
    snapshot("empty");
    // With no open order, the button pays nothing more.
    submit(*this);
    submit(*this);
    EXPECT_EQ(purse(), (Purse{70, 190, 8}));

    for (const char* left : {"(免费刷新次数2/3)", "(免费刷新次数1/3)", "(免费刷新次数0/3)"}) {
        tap("refreshbtn");
        settle();
        EXPECT_EQ(textOf("refresh"), left);
        EXPECT_NE(view<DispatchCenterView>(UINAME::DispatchCenter).selectedEntrust(), nullptr);
    }
    EXPECT_EQ(placers(*this), "老铁 田婶 田婶");
    takeToasts();
    tap("refreshbtn");
    settle();
    EXPECT_THAT(takeToasts(), testing::Contains("刷新次数不足!"));
    snapshot("refreshed");

    // The storehouse can be upgraded from its board.
    tap("upgrade");
    EXPECT_TRUE(isOpen(UINAME::BulidUpgrade));
    tap(Vec2{12, 12});
    EXPECT_FALSE(isOpen(UINAME::BulidUpgrade));
    EXPECT_TRUE(isOpen(UINAME::DispatchCenter));
    EXPECT_TRUE(startAgain("again"));
}

// The client tests the price but not the room: the server refuses an order whose reward finds none, says why, and
// gives back what was paid, and the player hears both before the board shows the order open again.
TEST_F(Journey, AnOrderWhoseRewardFindsNoRoomIsGivenBack) {
    server().act(kAccount, [](server::Request& request) { server::fillBackpack(request, 3001, {kWood}); });
    enterFarm();
    openBoard(*this);
    const Purse before = purse();
    // Ten jade and two logs for 50 copper and three carrot seeds.
    tapOrder(*this, 2);
    takeToasts();
    submit(*this);
    EXPECT_THAT(takeToasts(), testing::ElementsAre("包袱已满！", "订单未能交付，所付已退回。"));
    EXPECT_EQ(purse(), before);
    EXPECT_EQ(inBackpack(kCarrotSeed), 0);
    EXPECT_EQ(placers(*this), "田婶 老铁 田婶");
    snapshot("given-back");
}

class OrdersInAWindow : public Journey, public testing::WithParamInterface<Size> {};

TEST_P(OrdersInAWindow, ShowsTheBoardAndATip) {
    Stage::get().setFrameSize(GetParam());
    enterFarm();
    openBoard(*this);
    tapOrder(*this, 1);
    tap(*showing("rewardNode").children().front());
    snapshot("open");
}

INSTANTIATE_TEST_SUITE_P(Aspects, OrdersInAWindow, testing::Values(Size{1920, 1080}, Size{2400, 1080}),
                         [](const testing::TestParamInfo<Size>& info) {
                             return fmt::format("{}x{}", info.param.width, info.param.height);
                         });

}  // namespace
}  // namespace kyv
