/*
 * Plays through buying animals and pets in the town's shops, with a fake player's taps and a
 * server whose state the test can edit. A purchase goes from a tap on the shop's buy button to
 * three places that are then checked: the toasts, the copper, and the player's two follower lists.
 * Toasts are taken just before a purchase so that the next check sees only its own. Walking
 * through gates and logging in again then show whether the followers last.
 */
#include "actors/animals/PetObj.h"
#include "actors/player/Player.h"
#include "actors/player/Reach.h"
#include "server/rules/belongings/Belongings.h"
#include "tests/journeys/Errands.h"
#include "tests/journeys/Talking.h"
#include "views/cards/TipErrorView.h"
#include "views/trade/AnimalShopView.h"
#include "world/objects/animals/Animal.h"

namespace kyv {
namespace {

using errands::kFarmGate;
using errands::kTownGate;
using errands::kTownMapId;
using testing::Contains;

constexpr int kFarmMapId = 5;
constexpr int kRancherId = 15;
constexpr int kPetSellerId = 16;
constexpr int kHen = 1;

AnimalShopView& shop() { return Journey::view<AnimalShopView>(UINAME::AnimalShop); }

void openRanch(Journey& journey) { errands::openAnimalShop(journey, kRancherId); }

// Cells count from 0. A failed ASSERT_NE leaves only this helper, so the calling test goes on with
// the earlier selection.
void chooseCell(Journey& journey, int index) {
    ui::Layout* area = shop().grid().area(index);
    ASSERT_NE(area, nullptr) << index;
    journey.tap(*area);
    journey.runFor(0.6f);
}

// Buys whatever cell is selected. The run and the settle let the purchase finish, so callers can
// check its result at once.
void buy(Journey& journey) {
    journey.tap("img_buy");
    journey.runFor(0.6f);
    journey.settle();
}

// Gives the kinds in line order, so comparing the vector checks both number and order. Pets are
// kept in followPets and don't appear here.
std::vector<int> followers() {
    std::vector<int> kinds;
    for (const Ref<Animal>& animal : Player::instance->followAnimals) {
        kinds.push_back(animal->animalId);
    }
    return kinds;
}

TEST_F(Journey, AnimalShop) {
    enterFarm();
    walkTo(kTownGate);
    ASSERT_EQ(game().getCurrentMapId(), kTownMapId);
    openRanch(*this);
    EXPECT_EQ(textOf("text_shopName"), "牛伯的牧场");
    EXPECT_EQ(shop().listedCount(), 2);
    EXPECT_EQ(textOf("text_name"), "芦花鸡") << "the lowest level comes first";
    EXPECT_EQ(textOf("text_myMoney"), "铜钱：500");
    snapshot("ranch");

    // The duck costs 240 and the player has 500, so the refusal can only come from the level, not
    // from the copper.
    chooseCell(*this, 1);
    EXPECT_EQ(textOf("text_name"), "麻鸭");
    EXPECT_EQ(textOf("text_needMoney"), "价格：240");
    takeToasts();
    buy(*this);
    EXPECT_THAT(takeToasts(), Contains("等级不足！"));
    EXPECT_TRUE(followers().empty());

    chooseCell(*this, 0);
    for (int hen = 1; hen <= 3; ++hen) {
        buy(*this);
        EXPECT_THAT(takeToasts(), Contains("获得了芦花鸡。"));
        EXPECT_EQ(followers().size(), static_cast<std::size_t>(hen)) << "it follows at once";
    }
    EXPECT_EQ(game().money, 500 - 3 * 120);
    EXPECT_EQ(textOf("text_myMoney"), "铜钱：140");
    // Three hens leave 500 - 360 = 140, still enough for a fourth at 120, so it is the length of
    // the line that stops this one. The refusal is a view among the shop's children, found by its
    // type; the text after the check is only the failure message.
    buy(*this);
    EXPECT_TRUE(waitUntil([] {
        return std::ranges::any_of(shop().children(),
                                   [](const Ref<Node>& child) { return dynamic_cast<TipErrorView*>(child.get()); });
    })) << "跟随到达上限啦！";
    snapshot("full line");
    tap(Vec2{960, 540});
    runFor(0.6f);
    EXPECT_EQ(followers().size(), 3u);
    tap(Vec2{20, 20});
    settle();
    EXPECT_FALSE(isOpen(UINAME::AnimalShop));

    // The talk with the rancher is still open once the shop closes, and has to end before the
    // avatar walks off.
    talking::choose(*this, "没事儿");
    ASSERT_FALSE(isOpen(UINAME::NewTalkToNpc));
    walkTo(kFarmGate);
    ASSERT_EQ(game().getCurrentMapId(), kFarmMapId);
    settle();
    EXPECT_EQ(followers(), (std::vector{kHen, kHen, kHen}));
    walkTo(kTownGate);
    EXPECT_EQ(followers(), (std::vector{kHen, kHen, kHen}));
    logInAgain();
    EXPECT_EQ(followers(), (std::vector{kHen, kHen, kHen}));
    EXPECT_EQ(game().money, 500 - 3 * 120);
    // The duck and the fourth hen were refused on screen, and neither may show up as a refusal by
    // the server.
    EXPECT_THAT(server().refusals(), testing::IsEmpty());
}

TEST_F(Journey, TheRanchCountsTheCopperThatItSawOnOpening) {
    enterFarm();
    // The edit is made on the server, so a new login is needed for the game to pick it up. 100 is
    // 20 short of the hen, which is selected when the shop opens.
    server().act(kAccount, [](server::Request& request) { request.edit<server::Town>().copper = 100; });
    logInAgain();
    walkTo(kTownGate);
    openRanch(*this);
    takeToasts();
    buy(*this);
    EXPECT_THAT(takeToasts(), Contains("钱不足。"));
    EXPECT_TRUE(followers().empty());
}

TEST_F(Journey, ThePetShopSellsOnePetToFollowTheAvatar) {
    enterFarm();
    // The copper for a cat and a hen.
    server().act(kAccount, [](server::Request& request) { request.edit<server::Town>().copper = 1500; });
    logInAgain();
    walkTo(kTownGate);
    errands::openAnimalShop(*this, kPetSellerId);
    EXPECT_EQ(textOf("text_shopName"), "小满的动物小店");
    EXPECT_EQ(shop().listedKind(), AnimalShopView::kPets);
    ASSERT_EQ(shop().listedCount(), 2);
    // The order of the two pets isn't relied on: if the cat isn't selected first, it must be the
    // other cell.
    if (textOf("text_name") != "狸花猫") {
        chooseCell(*this, 1);
    }
    ASSERT_EQ(textOf("text_name"), "狸花猫");
    snapshot("pet shop");

    takeToasts();
    // Taps directly instead of through buy(), whose wait would keep the two taps apart. Only one
    // 400 may be taken: 1500 - 400 = 1100.
    tap("img_buy");
    step(6);
    tap("img_buy");
    settle();
    EXPECT_THAT(takeToasts(), Contains("获得了狸花猫。"));
    EXPECT_EQ(Player::instance->followPets.size(), 1u) << "a double tap buys one";
    EXPECT_EQ(game().money, 1500 - 400);
    EXPECT_EQ(textOf("text_myMoney"), "铜钱：1100");
    runFor(0.6f);
    // 1100 would pay for a second cat, so the pet that already follows is what stops it.
    buy(*this);
    EXPECT_THAT(takeToasts(), Contains("已有一个跟随宠物！"));
    EXPECT_EQ(game().money, 1500 - 400);
    tap(Vec2{20, 20});
    settle();
    talking::choose(*this, "没事儿");

    // A hen from the ranch walks ahead of the cat, through a gate and back, and after a new login.
    openRanch(*this);
    buy(*this);
    tap(Vec2{20, 20});
    settle();
    talking::choose(*this, "没事儿");
    const auto line = [] { return std::pair{followers(), Player::instance->followPets.size()}; };
    EXPECT_EQ(line(), (std::pair{std::vector{kHen}, std::size_t{1}}));
    // One numbering runs across both lists: the hen gets 1 and the cat 2, although the cat was
    // bought first. at(0) throws if either list is empty.
    const auto places = [] {
        return std::pair{Player::instance->followAnimals.at(0)->followIndex,
                         Player::instance->followPets.at(0)->followIndex};
    };
    EXPECT_EQ(places(), (std::pair{1, 2}));
    // Round the pet seller, who waits where the avatar talked to him.
    walkTo({52, 17});
    walkTo(kFarmGate);
    settle();
    EXPECT_EQ(line(), (std::pair{std::vector{kHen}, std::size_t{1}}));
    EXPECT_EQ(places(), (std::pair{1, 2}));
    walkTo(kTownGate);
    logInAgain();
    EXPECT_EQ(line(), (std::pair{std::vector{kHen}, std::size_t{1}}));
    EXPECT_EQ(places(), (std::pair{1, 2}));
    // Lets through refusals for not being logged in, or none; one for any other reason fails the
    // test.
    EXPECT_THAT(server().refusals(), testing::Each(testing::HasSubstr("not logged in")));
}

}  // namespace
}  // namespace kyv
