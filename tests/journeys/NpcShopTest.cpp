/*
 * Plays the seed shop in town through touches and checks the copper, the backpack and the texts
 * after each trade. The main test sells first and buys second, since the purchases lean on the
 * copper that the sale brings in. The helpers find a row by its item id in the open view's lists,
 * tap it, and read back what the dialog made of a typed amount. A new login then shows that
 * stacks, copper and the day's quota were kept by the server. A second test takes snapshots at two
 * window sizes.
 */
#include "engine/scene/Stage.h"
#include "engine/ui/TextField.h"
#include "foundation/labels/PLabel.h"
#include "systems/items/ItemProvider.h"
#include "tests/journeys/Lists.h"
#include "views/trade/BuyOrSellView.h"
#include "views/trade/NewNpcShopView.h"

namespace kyv {
namespace {

constexpr MapCell kTownGate{39, 1};
constexpr MapCell kSeedCounter{40, 14};
constexpr int kTownMapId = 7;
constexpr int kPeachSapling = 9001;
constexpr int kCakeRecipe = 48001;
constexpr int kStrawberry = 11001;
constexpr int kCarrot = 10005;
constexpr int kHoe = 2001;

// Walks over the gate from the farm, so it follows enterFarm or logInAgain here. It returns void
// because the ASSERT macros leave a function with a plain return.
void openSeedShop(Journey& journey) {
    journey.walkTo(kTownGate);
    ASSERT_EQ(Journey::game().getCurrentMapId(), kTownMapId);
    journey.take(kSeedCounter);
    ASSERT_TRUE(Journey::isOpen(UINAME::NewNpcShop));
    journey.waitForTouches();
}

// Looked up on each call, so the helpers reach the view that is open now, also after the shop was
// left and opened again.
NewNpcShopView& shop() { return Journey::view<NewNpcShopView>(UINAME::NewNpcShop); }

// The position among the entries serves as the cell's index in the list. An item that is not on
// the shelf gives entries().size(), one past the last cell.
int shelfIndexOf(int itemId) {
    const auto& entries = shop().entries();
    return static_cast<int>(std::ranges::find(entries, itemId, &ShopEntry::itemId) - entries.begin());
}

int sellIndexOf(int itemId) { return indexOfItem(shop().sellList(), itemId); }

// Does not assert that the dialog opened: callers also use it to show that a sold-out item opens
// none.
void chooseOnShelf(Journey& journey, int itemId) {
    tapListCell(journey, "scroll_shop", shelfIndexOf(itemId));
    journey.tap("buyBtn");
}

std::string fieldOf(Journey& journey) { return journey.showing<ui::TextField>("TextField_1").string(); }

void typeAmount(Journey& journey, std::string_view amount) {
    journey.tap("TextField_1");
    journey.type(amount);
    journey.pressKey(Key::Enter);
}

/// What the labels in the node say, one after another.
std::string labelsIn(Journey& journey, std::string_view path) {
    // Only direct children that are PLabels count; text nested deeper is left out.
    std::string said;
    for (const Ref<Node>& child : journey.showing(path).children()) {
        if (const auto* label = dynamic_cast<const PLabel*>(child.get())) {
            said += label->getString();
        }
    }
    return said;
}

/// Confirms the open dialog and says what its result pop-up says, which it closes.
std::string confirm(Journey& journey) {
    journey.tap("buy_btn");
    journey.settle();
    // The words returned here match no expected message, so a missing pop-up fails the caller's
    // comparison.
    if (!Journey::isOpen(UINAME::CommonPopSmall)) {
        return "no result";
    }
    // Read before the tap below, which closes the pop-up and its labels with it.
    std::string said = labelsIn(journey, "bg");
    journey.tap(Vec2{12, 12});
    return said;
}

// Needs the 800 copper left by the carrot sale, the three granted strawberries and an untouched
// quota of five saplings. Three saplings and then two use up that quota.
void buySaplingsAndCake(Journey& journey) {
    chooseOnShelf(journey, kPeachSapling);
    ASSERT_TRUE(Journey::isOpen(UINAME::BuyOrSell));
    EXPECT_EQ(journey.textOf("text_num"), "5");
    typeAmount(journey, "9");
    EXPECT_EQ(fieldOf(journey), "5") << "no more than today's five";
    // Each tap takes one off: 5 becomes 3, and 3 saplings at 80 cost 240.
    journey.tap("left_btn");
    journey.tap("left_btn");
    EXPECT_EQ(journey.textOf("text_needMoney"), "240");
    journey.snapshot("buy");
    EXPECT_EQ(confirm(journey), "购买成功");
    EXPECT_EQ(Journey::inBackpack(kPeachSapling), 1 + 3);

    chooseOnShelf(journey, kPeachSapling);
    // Too long for any integer type, yet it must end as the 2 that remain of today's five, not as
    // an overflowed number.
    typeAmount(journey, "99999999999999999999");
    EXPECT_EQ(fieldOf(journey), "2");
    EXPECT_EQ(confirm(journey), "购买成功");
    chooseOnShelf(journey, kPeachSapling);
    EXPECT_FALSE(Journey::isOpen(UINAME::BuyOrSell)) << "today's saplings are sold out";
    // 500 at the start, 300 from the carrots, less 400 for five saplings: 400 copper.
    EXPECT_EQ(Journey::game().money, 500 + 20 * 15 - 5 * 80);

    // The cake's recipe costs three strawberries besides its copper.
    chooseOnShelf(journey, kCakeRecipe);
    EXPECT_EQ(labelsIn(journey, "itemNode"), "3");
    EXPECT_EQ(confirm(journey), "购买成功");
    EXPECT_EQ(Journey::inBackpack(kStrawberry), 0);
    EXPECT_EQ(Journey::inBackpack(kCakeRecipe), 1);
}

// Expects the 20 granted carrots in one stack and sells them all. At 15 each, 16 show 240 and the
// full stack brings 300.
void sellCarrots(Journey& journey) {
    tapListCell(journey, "scroll_backpack", sellIndexOf(kCarrot));
    ASSERT_TRUE(Journey::isOpen(UINAME::BuyOrSell));
    EXPECT_EQ(journey.textOf("btnName"), "确认出售");
    typeAmount(journey, "16");
    EXPECT_EQ(fieldOf(journey), "16") << "typed over the 1 that the dialog opens with";
    EXPECT_EQ(journey.textOf("text_needMoney"), "240");
    typeAmount(journey, "30");
    EXPECT_EQ(fieldOf(journey), "20") << "what the stack holds";
    // One more at the upper limit must change nothing.
    journey.tap("right_btn");
    EXPECT_EQ(fieldOf(journey), "20");
    journey.snapshot("sell");
    EXPECT_EQ(confirm(journey), "出售成功！");
    EXPECT_EQ(Journey::inBackpack(kCarrot), 0);
}

TEST_F(Journey, NpcShop) {
    enterFarm();
    grant(kCarrot, 20);
    grant(kStrawberry, 3);
    openSeedShop(*this);
    EXPECT_EQ(textOf("text_shopName"), "田家种子铺");
    EXPECT_EQ(textOf("shopT"), "14/14");
    snapshot("open");

    sellCarrots(*this);
    EXPECT_EQ(game().money, 500 + 20 * 15);
    EXPECT_EQ(shop().widget<ui::Text>("moneyT").string(), "800");
    buySaplingsAndCake(*this);
    // 500 + 300 - 400 - 120 for the recipe leaves 280.
    const int copper = 500 + 20 * 15 - 5 * 80 - 120;
    EXPECT_EQ(game().money, copper);

    // Clears the toasts of the trades before, so that the one found below comes from tapping the
    // hoe.
    takeToasts();
    tapListCell(*this, "scroll_backpack", sellIndexOf(kHoe));
    EXPECT_FALSE(isOpen(UINAME::BuyOrSell));
    EXPECT_THAT(takeToasts(), testing::Contains("该物品不可出售！"));

    tap("sortBag");
    settle();
    step(2);
    const auto& stacks = shop().sellList();
    EXPECT_TRUE(std::ranges::is_sorted(stacks, {}, &KeptItem::slot));
    // With sorted slots, each used once, a last slot of count - 1 means that they run from 0
    // without a hole: 12 stacks would end at slot 11.
    EXPECT_EQ(stacks.back().slot() + 1, std::ssize(stacks)) << "no gaps";
    EXPECT_EQ(textOf("backpackT"), fmt::format("{}/120", stacks.size()));

    logInAgain();
    EXPECT_EQ(game().money, copper);
    EXPECT_EQ(inBackpack(kPeachSapling), 1 + 5);
    EXPECT_EQ(inBackpack(kCakeRecipe), 1);
    EXPECT_EQ(ItemProvider::instance->getTemplate(kPeachSapling)->buyCount, 0) << "today's quota, from the server";
    openSeedShop(*this);
    // The quota was used up before the login, so the sapling must still open no dialog.
    chooseOnShelf(*this, kPeachSapling);
    EXPECT_FALSE(isOpen(UINAME::BuyOrSell));
}

// Journey is already a test fixture, so only the parameter's interface is added to it.
class ShopInAWindow : public Journey, public testing::WithParamInterface<Size> {};

TEST_P(ShopInAWindow, ShowsTheShelfTheSellListAndTheDialog) {
    Stage::get().setFrameSize(GetParam());
    enterFarm();
    // Eight kinds of item lengthen the sell list, in which cell 26, counted from zero, is tapped
    // below.
    for (int itemId = 10001; itemId <= 10008; ++itemId) {
        grant(itemId, 5);
    }
    openSeedShop(*this);
    snapshot("open");
    chooseOnShelf(*this, 8002);
    snapshot("buy");
    tap(Vec2{12, 12});
    tapListCell(*this, "scroll_backpack", 26);
    snapshot("sell");
}

// Test names may hold only letters, digits and underscores, hence 1920x1080.
INSTANTIATE_TEST_SUITE_P(Aspects, ShopInAWindow, testing::Values(Size{1920, 1080}, Size{2400, 1080}),
                         [](const testing::TestParamInfo<Size>& info) {
                             return fmt::format("{}x{}", info.param.width, info.param.height);
                         });

}  // namespace
}  // namespace kyv
