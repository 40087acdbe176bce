/*
 * Buys from the store by touch with jade, willow branches and money, and compares the balances and
 * the backpack before and after, in part again after a new login. Further tests cover the age rule
 * for minors, the daily claim of the month card, and the look of the pop-ups at two window sizes.
 * The helpers rely on order: openStore comes before buy, and closeFinished has to follow a
 * purchase that succeeded, since it asserts that the closing window is open.
 */
#include <chrono>

#include "engine/core/Clock.h"
#include "engine/io/Settings.h"
#include "engine/scene/Stage.h"
#include "net/Endpoints.h"
#include "tests/support/game/Journey.h"
#include "views/trade/RechargePopups.h"
#include "views/trade/RechargeView.h"

namespace kyv {
namespace {

// The store's first tab, by product id: seeds for jade, a basket for willow branches, jade for money.
constexpr int kSeedsForJade = 0;
constexpr int kBasketForBranches = 1;
constexpr int kJadeForMoney = 2;
constexpr int kCarrotSeed = 8006;
constexpr int kTulipSeed = 34001;
constexpr int kPotatoSeed = 8003;

void openStore(Journey& journey) {
    journey.tap("btn_chongzhi");
    journey.settle();
    ASSERT_TRUE(Journey::isOpen(UINAME::Recharge));
    journey.waitForTouches();
}

/// Taps a product of the grid, and says yes to the question.
void buy(Journey& journey, int index) {
    // Each product takes up two children of the grid, so product 2 is child 4.
    journey.tap(*journey.showing("Panel_scrollother").children().at(2 * index));
    journey.tap("btn_yes");
    journey.settle();
}

void closeFinished(Journey& journey) {
    ASSERT_TRUE(Journey::isOpen(UINAME::RechargePayFinish));
    journey.waitForTouches();
    // A tap near the window's corner lands outside the pop-up and closes it. The wait before it is
    // needed so that the touch is not lost.
    journey.tap(Vec2{12, 12});
    EXPECT_FALSE(Journey::isOpen(UINAME::RechargePayFinish));
}

/// Someone who turns `age` today, by the game's clock.
int bornYearsAgo(int age) {
    using namespace std::chrono;
    // Cuts the game clock's milliseconds down to whole days in UTC, so skipped time counts toward
    // the age.
    const year_month_day today(floor<days>(sys_time<milliseconds>(milliseconds(engine::Clock::millis()))));
    // Packs the date into one number, year, month, day: for age 12 on 17 May 2024, 2012 * 10000 +
    // 5 * 100 + 17 = 20120517.
    return (static_cast<int>(today.year()) - age) * 10000 +
           static_cast<int>(static_cast<unsigned>(today.month())) * 100 +
           static_cast<int>(static_cast<unsigned>(today.day()));
}

TEST_F(Journey, Store) {
    enterFarm();
    const int jade = game().diamond;
    const int branches = game().friendCoins;
    // The steps below count on exactly 25 branches: two baskets at 10 each leave 5, too few for a
    // third.
    ASSERT_EQ(branches, 25);
    const int seeds = inBackpack(kCarrotSeed);
    openStore(*this);
    snapshot("open");

    buy(*this, kSeedsForJade);
    EXPECT_EQ(game().diamond, jade - 60);
    EXPECT_EQ(inBackpack(kCarrotSeed), seeds + 10);
    snapshot("done");
    closeFinished(*this);

    // Two baskets use up all but 5 branches, which buy no third.
    for (int basket = 1; basket <= 2; ++basket) {
        buy(*this, kBasketForBranches);
        closeFinished(*this);
        EXPECT_EQ(game().friendCoins, branches - 10 * basket);
    }
    takeToasts();
    // The question is still answered with yes here; the refusal comes after it, as a toast, and no
    // closing window follows.
    buy(*this, kBasketForBranches);
    EXPECT_THAT(takeToasts(), testing::ElementsAre("柳枝不足。"));
    // Five were held before, and each of the two baskets brought three: 5 + 2 * 3 = 11. The
    // refused third adds nothing.
    EXPECT_EQ(inBackpack(kTulipSeed), 5 + 2 * 3);

    // Money takes the payment choice, which an adult pays.
    buy(*this, kJadeForMoney);
    ASSERT_TRUE(isShowing("Button_pay1"));
    snapshot("payment");
    tap("Button_pay1");
    settle();
    closeFinished(*this);
    // The 60 jade bought for money make up for the 60 spent on seeds, so the balance is back at
    // its start.
    EXPECT_EQ(game().diamond, jade - 60 + 60);

    logInAgain();
    EXPECT_EQ(game().diamond, jade);
    EXPECT_EQ(game().friendCoins, 5);
    EXPECT_EQ(inBackpack(kCarrotSeed), seeds + 10);
}

TEST_F(Journey, StoreAsksAMinorsAge) {
    enterFarm();
    for (const int age : {12, 7}) {
        SCOPED_TRACE(age);
        // Another account, of someone that age.
        const std::string minor = fmt::format("138000000{:02}", age);
        // The birthday has to be known before the login, as the game takes the player's age from
        // there.
        server().setBirthday(minor, bornYearsAgo(age));
        const std::string token = server().tokenFor(minor);
        // Both the stored token and the one in the running game are replaced, so that neither
        // still belongs to the account before.
        credentials::store(kTokenKey, token);
        game().loginToken = token;
        logInAgain();
        ASSERT_EQ(game().playerAge, age);
        // The notice of the login.
        tap("Image_ok");
        const int jade = game().diamond;
        openStore(*this);
        buy(*this, kJadeForMoney);
        tap("Button_pay1");
        settle();
        EXPECT_TRUE(isOpen(UINAME::AntiAddiction));
        EXPECT_TRUE(isShowing("Button_pay1")) << "the choice stays under the notice";
        // Only the older one buys.
        EXPECT_EQ(isOpen(UINAME::RechargePayFinish), age == 12);
        // The notice opens at both ages, so only the balance and the closing window tell a
        // purchase from a refusal: 12 gains 60 jade, 7 gains none.
        EXPECT_EQ(game().diamond, age == 12 ? jade + 60 : jade);
        // Clears the notice and the payment choice that may still be open, so the next age starts
        // from the main screen.
        views().hideAll();
        views().showView(UINAME::Main);
    }
}

TEST_F(Journey, MonthCard) {
    enterFarm();
    // The save owns the month card, whose first claim is due at once.
    ASSERT_THAT(server().ask(kAccount, "0148 1,1,0"), testing::Contains("0148 OK"));
    // The card was given on the server alone; the game learns of it at the login.
    logInAgain();
    ASSERT_TRUE(isShowing("Image_daily_reward"));
    snapshot("due");
    const int copper = game().money;
    const int jade = game().diamond;
    const int seeds = inBackpack(kPotatoSeed);

    tap("Image_daily_reward");
    ASSERT_TRUE(isOpen(UINAME::MonthCardDailyConfirm));
    snapshot("confirm");
    tap("sure");
    settle();
    EXPECT_EQ(game().money, copper + 200);
    EXPECT_EQ(game().diamond, jade + 20);
    EXPECT_EQ(inBackpack(kPotatoSeed), seeds + 2);
    EXPECT_FALSE(isShowing("Image_daily_reward"));

    // A claim holds across a login on the same day. Only after 24 hours, and another login, is the
    // next one due.
    logInAgain();
    EXPECT_FALSE(isShowing("Image_daily_reward"));
    skipTime(std::chrono::hours(24));
    logInAgain();
    EXPECT_TRUE(isShowing("Image_daily_reward"));
}

class StoreInAWindow : public Journey, public testing::WithParamInterface<Size> {};

TEST_P(StoreInAWindow, ShowsTheGridThePopUpsAndTheClaim) {
    Stage::get().setFrameSize(GetParam());
    enterFarm();
    openStore(*this);
    snapshot("open");
    buy(*this, kJadeForMoney);
    snapshot("payment");
    // The payment choice's buttons stand in the middle of its window, as far from the title as from the foot.
    const auto found = std::ranges::find_if(
        view<RechargeView>(UINAME::Recharge).children(),
        [](const Ref<Node>& child) { return dynamic_cast<const RechargePaySelectView*>(child.get()) != nullptr; });
    ASSERT_NE(found, view<RechargeView>(UINAME::Recharge).children().end());
    // The cast holds because the search above accepted only a child of this very type.
    auto& choice = static_cast<RechargePaySelectView&>(**found);
    const Rect window = choice.widget("frame").worldBox();
    const Rect button = choice.widget("Button_pay1").worldBox();
    constexpr float kUnderTheTitle = 72;
    // Heights grow upward, so the left side is the gap above the buttons, less the title, and the
    // right side the gap below. A window from 200 to 600 with buttons from 300 to 428 gives 600 -
    // 72 - 428 = 100 and 300 - 200 = 100.
    EXPECT_NEAR(window.maxY() - kUnderTheTitle - button.maxY(), button.y - window.y, 24)
        << "the buttons at " << button << " in the window at " << window;
    tap("Button_pay1");
    settle();
    snapshot("done");
    tap(Vec2{12, 12});
    // The pop-ups of the hidden tab, as the store makes them.
    auto& store = view<RechargeView>(UINAME::Recharge);
    // Chosen in code, as the tab is hidden and cannot be tapped.
    store.selectTab(2);
    settle();
    tap(*showing("Panel_scrollother").children().at(0));
    settle();
    snapshot("monthCard");
    tap(Vec2{12, 12});
    // Child 2 is the tab's second product, by the same step of two that buy uses.
    tap(*showing("Panel_scrollother").children().at(2));
    settle();
    snapshot("package");
    tap("Button_buy");
    snapshot("packagePayment");
    views().hideAll();
    views().showView(UINAME::Main);
    // Opened directly, so the window can be photographed without a claim being due.
    views().showView(UINAME::MonthCardDailyConfirm);
    waitForTouches();
    snapshot("claim");
}

INSTANTIATE_TEST_SUITE_P(Aspects, StoreInAWindow, testing::Values(Size{1920, 1080}, Size{2400, 1080}),
                         [](const testing::TestParamInfo<Size>& info) {
                             return fmt::format("{}x{}", info.param.width, info.param.height);
                         });

}  // namespace
}  // namespace kyv
