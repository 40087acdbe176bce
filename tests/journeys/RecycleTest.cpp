/*
 * Moves stacks between the backpack's list and the bin's, sells what lies in the bin, and checks
 * the copper, the toasts and the backpack before and after a new login. A second sale at the
 * copper cap must change nothing. The parameterized test only opens the same view at two window
 * sizes and takes a snapshot of each.
 */
#include "engine/scene/Stage.h"
#include "tests/journeys/Lists.h"
#include "views/trade/RecycleView.h"

namespace kyv {
namespace {

constexpr MapCell kBin{56, 14};
constexpr int kCarrot = 10005;
constexpr int kStrawberry = 11001;
constexpr int kWood = 12001;

RecycleView& bin() { return Journey::view<RecycleView>(UINAME::Recycle); }

void openBin(Journey& journey) {
    journey.take(kBin);
    ASSERT_TRUE(Journey::isOpen(UINAME::Recycle));
    journey.waitForTouches();
}

void moveIn(Journey& journey, int itemId) {
    // The index is looked up at each tap, since every move changes the lists.
    tapListCell(journey, "bag_scroll", indexOfItem(bin().backpackList(), itemId));
}

TEST_F(Journey, Recycle) {
    enterFarm();
    grant(kCarrot, 10);
    grant(kStrawberry, 4);
    openBin(*this);
    const std::size_t stacks = bin().backpackList().size();
    EXPECT_EQ(textOf("bagamount"), fmt::format("{}/99", stacks));

    moveIn(*this, kCarrot);
    moveIn(*this, kStrawberry);
    moveIn(*this, kWood);
    EXPECT_EQ(textOf("recycleAmount"), "3/∞");
    tapListCell(*this, "recycle_scroll", indexOfItem(bin().binList(), kWood));
    EXPECT_EQ(bin().backpackList().back().get()->itemId, kWood) << "a stack taken back goes to the end";
    EXPECT_EQ(textOf("recycleAmount"), "2/∞");
    EXPECT_EQ(textOf("bagamount"), fmt::format("{}/99", stacks - 2));
    snapshot("chosen");

    // Ten carrots at 15 and four strawberries at 18 give 150 + 72 = 222, the sum that the toast
    // must name.
    const int copper = game().money + 10 * 15 + 4 * 18;
    takeToasts();
    tap("recycle_btn");
    settle();
    step(2);
    EXPECT_EQ(game().money, copper);
    EXPECT_THAT(takeToasts(), testing::ElementsAre("回收成功，获得铜钱×222！"));
    EXPECT_EQ(inBackpack(kCarrot) + inBackpack(kStrawberry), 0);
    EXPECT_EQ(inBackpack(kWood), 20);
    EXPECT_EQ(textOf("recycleAmount"), "0/∞");

    // At the town level's cap the bin takes nothing more.
    takeToasts();
    // With the cap equal to the copper owned, there is no room for even one more.
    game().moneyCap = game().money;
    moveIn(*this, kWood);
    tap("recycle_btn");
    settle();
    EXPECT_THAT(takeToasts(), testing::Contains("铜钱已达到当前等级的上限，请提升等级。"));
    EXPECT_EQ(inBackpack(kWood), 20);

    logInAgain();
    EXPECT_EQ(game().money, copper);
    EXPECT_EQ(inBackpack(kCarrot) + inBackpack(kStrawberry), 0);
    EXPECT_EQ(inBackpack(kWood), 20);
}

class RecycleInAWindow : public Journey, public testing::WithParamInterface<Size> {};

TEST_P(RecycleInAWindow, ShowsBothLists) {
    // Set before the farm is entered, so that the game's views open at this size.
    Stage::get().setFrameSize(GetParam());
    enterFarm();
    grant(kCarrot, 10);
    openBin(*this);
    moveIn(*this, kCarrot);
    moveIn(*this, kWood);
    snapshot("open");
}

INSTANTIATE_TEST_SUITE_P(Aspects, RecycleInAWindow, testing::Values(Size{1920, 1080}, Size{2400, 1080}),
                         [](const testing::TestParamInfo<Size>& info) {
                             // GoogleTest allows only letters, digits and underscores in this
                             // suffix, which "1920x1080" keeps to.
                             return fmt::format("{}x{}", info.param.width, info.param.height);
                         });

}  // namespace
}  // namespace kyv
