#include <gmock/gmock.h>

#include "engine/scene/Stage.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ScrollView.h"
#include "foundation/labels/PLabel.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/visits/VisitSystem.h"
#include "tests/journeys/Errands.h"
#include "tests/journeys/Residents.h"
#include "tests/journeys/Tips.h"
#include "views/cards/CardAvatarNode.h"
#include "views/cards/NewCardView.h"
#include "views/hud/MainView.h"
#include "views/social/FriendItem.h"
#include "views/social/FriendView.h"
#include "views/social/VisitProgressView.h"
#include "views/trade/RechargeView.h"
#include "world/GameMap.h"
#include "world/objects/buildings/Sign.h"

namespace kyv {
namespace {

using namespace std::chrono_literals;
using testing::Contains;

constexpr const char* kFriend = "13800000009";
constexpr MapCell kDock{58, 25};
constexpr int kTownSignId = 26004;
/// The store's ten 银宣纸 for jade.
constexpr int kPaperBundle = 17;
constexpr int kSilverPaper = 33001;
/// Of the day's fifty draws of the first pool, the bundles that the new account's twelve leave room for.
constexpr int kMostBundles = 3;
/// The store's 兴旺灯笼, which carries what the first fourteen town levels take, for 100 jade.
constexpr int kLantern = 19;

void goToTown(Journey& journey) {
    if (Journey::game().getCurrentMapId() != errands::kTownMapId) {
        journey.walkTo(errands::kTownGate);
        ASSERT_EQ(Journey::game().getCurrentMapId(), errands::kTownMapId);
    }
}

void openPier(Journey& journey) {
    goToTown(journey);
    journey.take(kDock);
    ASSERT_TRUE(Journey::isOpen(UINAME::PierVisit));
    journey.waitForTouches();
    journey.settle();
}

/// Waits for the world that the server's answer has the game load afresh.
void reloaded(Journey& journey) {
    ASSERT_TRUE(journey.waitUntil([] { return !Journey::game().isRunning(); }));
    journey.waitUntilLoaded();
    journey.settle();
}

VisitProgressView& progress() { return Journey::view<VisitProgressView>(UINAME::VisitProgress); }

/// The cards on their way stand under the row of the guide strip, whose icons come and go, and clear of the HUD's
/// controls, so that neither lies over the other.
void expectTheVisitsClearOfTheHud() {
    VisitProgressView& panel = progress();
    auto& hud = Journey::view<MainView>(UINAME::Main);
    const Rect strip = hud.widget("guideIconScroll").worldBox();
    ASSERT_GT(panel.shownCount(), 0);
    for (int slot = 0; slot < panel.shownCount(); ++slot) {
        const Rect box = panel.widget(slot == 0 ? std::string("frame") : fmt::format("frame_{}", slot)).worldBox();
        EXPECT_LT(box.maxY(), strip.y) << "slot " << slot << " at " << box << " and the guide strip's row " << strip;
        std::vector<std::string> under;
        collectHudControls(
            hud, box, [](const Rect&) { return false; }, under);
        EXPECT_THAT(under, testing::IsEmpty()) << "the HUD's controls under slot " << slot << " at " << box;
    }
}

Building* townSign() {
    for (Building* building : Journey::game().getMapById(errands::kTownMapId)->getBuildingList()) {
        if (building->buildingId == kTownSignId) {
            return building;
        }
    }
    return nullptr;
}

std::string townSignText() {
    const auto* sign = dynamic_cast<Sign*>(townSign());
    return sign && sign->signLabel ? sign->signLabel->getString() : std::string("no sign");
}

/// Accepts, on the friends' screen of the town menu, what the other player has asked.
void acceptFriendship(Journey& journey, const Peer& other) {
    journey.tap("townBtn");
    ASSERT_TRUE(Journey::isOpen(UINAME::PlayerInfo));
    journey.tap("Image_haoyou");
    ASSERT_TRUE(Journey::isOpen(UINAME::Friend));
    journey.waitForTouches();
    FriendItem* cell = Journey::view<FriendView>(UINAME::Friend).cellOf(other.userId());
    ASSERT_NE(cell, nullptr) << "the friends' screen shows no request of " << other.userId();
    journey.tap(cell->widget<Node>("Image_ok"));
    journey.settle();
    ASSERT_NE(Journey::view<FriendView>(UINAME::Friend).cellOf(other.userId()), nullptr);
    journey.tap(Vec2{30, 30});
    journey.settle();
    ASSERT_FALSE(Journey::isOpen(UINAME::Friend));
}

/// Picks the first card that may travel in the worker choice, and sends it.
void sendACard(Journey& journey) {
    ASSERT_TRUE(Journey::isOpen(UINAME::SelectCraft));
    journey.waitForTouches();
    auto& list = journey.showing<ui::ScrollView>("scrollList");
    Node* tile = nullptr;
    for (const CharacterCard* card : CharacterSystem::instance->getCardsAvailableForWork(WorkKind::Trade)) {
        if (!card->isBusy()) {
            tile = list.childByTag(card->id);
            break;
        }
    }
    std::string tags;
    for (const Ref<Node>& child : list.children()) {
        tags += fmt::format(" {}", child->tag());
    }
    for (const CharacterCard* card : CharacterSystem::instance->getCards()) {
        tags += fmt::format(" card{}:{}:{}", card->id, card->isBusy(), card->hasHouse());
    }
    ASSERT_NE(tile, nullptr) << "no card is free to travel:" << tags;
    journey.tap(*tile);
    journey.tap("yes");
    journey.settle();
}

/// Lodges the card in the cottage's room, from the card hub.
void lodge(Journey& journey, int cardId, std::string_view room) {
    journey.tap("btn_vudize");
    ASSERT_TRUE(journey.waitUntil([] { return Journey::isOpen(UINAME::NewCard); }));
    journey.waitForTouches();
    const auto& hub = Journey::view<NewCardView>(UINAME::NewCard);
    const auto index = std::ranges::find(hub.cardIds(), cardId) - hub.cardIds().begin();
    CardAvatarNode* cell = hub.avatarNode(static_cast<int>(index));
    ASSERT_NE(cell, nullptr);
    journey.tap(*cell);
    journey.tap("houseTouch");
    ASSERT_TRUE(Journey::isOpen(UINAME::NewHouse));
    journey.waitForTouches();
    journey.tap(room);
    ASSERT_TRUE(Journey::isOpen(UINAME::CheckInHouse));
    journey.waitForTouches();
    journey.tap("noBtn");
    journey.settle();
    journey.tap(Vec2{40, 40});
    journey.waitForTouches();
    journey.tap(Vec2{40, 40});
    ASSERT_FALSE(Journey::isOpen(UINAME::NewCard));
    ASSERT_TRUE(CharacterSystem::instance->getById(cardId)->hasHouse());
}

/// Draws ten with the new account's silver papers and lodges the new card that comes in the cottage, so that two
/// cards may travel while another dresses the avatar.
void drawAndLodgeACard(Journey& journey) {
    const std::vector<int> homeless = drawHomelessCards(journey);
    ASSERT_FALSE(homeless.empty()) << "the draw brought no new card";
    lodge(journey, homeless.front(), "fp1");
    ASSERT_EQ(CharacterSystem::instance->getCardsAvailableForWork(WorkKind::Trade).size(), 2U);
}

/// Buys the product in the store with the new account's jade.
void buyInStore(Journey& journey, int productId) {
    journey.tap("btn_chongzhi");
    journey.settle();
    ASSERT_TRUE(Journey::isOpen(UINAME::Recharge));
    journey.waitForTouches();
    const std::vector<IRechargeProduct>& shown = Journey::view<RechargeView>(UINAME::Recharge).shownProducts();
    const auto product = std::ranges::find(shown, productId, &IRechargeProduct::productId);
    ASSERT_NE(product, shown.end()) << "the store does not sell product " << productId;
    journey.tap(*journey.showing("Panel_scrollother").children().at(2 * (product - shown.begin())));
    journey.tap("btn_yes");
    journey.settle();
    ASSERT_TRUE(Journey::isOpen(UINAME::RechargePayFinish));
    journey.waitForTouches();
    journey.tap(Vec2{12, 12});
    journey.waitForTouches();
    journey.tap(Vec2{12, 12});
    ASSERT_FALSE(Journey::isOpen(UINAME::Recharge));
}

/// Buys the lantern in the store, and closes the level-up screen that the new level opens.
void reachLevel15(Journey& journey) {
    buyInStore(journey, kLantern);
    ASSERT_EQ(Journey::game().townLevel, 15);
    ASSERT_TRUE(journey.waitUntil([] { return Journey::isOpen(UINAME::PlayerUpgrade); }));
    journey.waitForTouches();
    journey.tap(Vec2{100, 500});
    ASSERT_FALSE(Journey::isOpen(UINAME::PlayerUpgrade));
}

/// Draws ten with 银宣纸 bought in the store until a card comes that the player did not have, and lodges it in the
/// cottage's second room, so that three cards may travel.
void drawUntilANewCard(Journey& journey) {
    for (int bundle = 0; bundle < kMostBundles && homelessCards().empty(); ++bundle) {
        buyInStore(journey, kPaperBundle);
        ASSERT_GE(Journey::inBackpack(kSilverPaper), 10);
        drawHomelessCards(journey);
    }
    const std::vector<int> homeless = homelessCards();
    ASSERT_FALSE(homeless.empty()) << kMostBundles << " bundles of 银宣纸 brought no new card";
    lodge(journey, homeless.front(), "fp2");
    ASSERT_EQ(CharacterSystem::instance->getCardsAvailableForWork(WorkKind::Trade).size(), 3U);
}

TEST_F(Journey, Visit) {
    enterFarm();
    drawAndLodgeACard(*this);
    drawUntilANewCard(*this);
    // A town of level 15 is long play: the store's lantern brings it there at once.
    openPier(*this);
    tap("friend_scroll/town0");
    EXPECT_THAT(takeToasts(), Contains("等级不足15级!"));
    tap(Vec2{12, 12});
    ASSERT_FALSE(isOpen(UINAME::PierVisit));
    reachLevel15(*this);

    // A friend with a dock, who has written on the sign of its own town.
    Peer& host = peer(kFriend);
    const int signId = townSign()->getId();
    host.send(fmt::format("0095 {},{},欢迎来我家", signId, errands::kTownMapId));
    host.send(fmt::format("0121 {}", game().userId));
    logInAgain();
    ASSERT_GE(game().townLevel, 15);
    acceptFriendship(*this, host);

    // A stranger at random is found, but it is the friend that the card visits.
    openPier(*this);
    snapshot("pier");
    takeToasts();
    tap("friend_scroll/town0");
    runFor(0.3f);
    EXPECT_THAT(takeToasts(), Contains("匹配到对象!"));
    ASSERT_TRUE(isOpen(UINAME::SelectCraft));
    waitForTouches();
    tap(Vec2{12, 12});
    EXPECT_FALSE(isOpen(UINAME::SelectCraft));

    tap("friend_scroll/town1");
    settle();
    sendACard(*this);
    ASSERT_TRUE(isOpen(UINAME::VisitProgress));
    ASSERT_EQ(progress().shownCount(), 1);
    snapshot("on-its-way");
    tap(Vec2{12, 12});
    EXPECT_FALSE(isOpen(UINAME::PierVisit));

    // The second card sails to a stranger; a third stranger is found, but no third card may sail.
    openPier(*this);
    tap("friend_scroll/town0");
    runFor(0.3f);
    EXPECT_THAT(takeToasts(), Contains("匹配到对象!"));
    sendACard(*this);
    ASSERT_EQ(VisitSystem::instance->getTaskList().size(), 2U);
    EXPECT_EQ(progress().shownCount(), 2);
    expectTheVisitsClearOfTheHud();
    tap(Vec2{12, 12});
    openPier(*this);
    tap("friend_scroll/town0");
    runFor(0.3f);
    EXPECT_THAT(takeToasts(), Contains("匹配到对象!"));
    sendACard(*this);
    EXPECT_THAT(takeToasts(), Contains("同时探访不能超过两处。"));
    // The toasts before it go first.
    runFor(0.6f);
    snapshot("third-visit");
    EXPECT_EQ(VisitSystem::instance->getTaskList().size(), 2U);
    if (isOpen(UINAME::SelectCraft)) {
        waitForTouches();
        tap(Vec2{12, 12});
    }
    EXPECT_FALSE(isOpen(UINAME::SelectCraft));
    tap(Vec2{12, 12});
    EXPECT_FALSE(isOpen(UINAME::PierVisit));

    // The bar follows the clock, and the friend's card has not arrived before half an hour.
    skipTime(9min);
    step(2);
    EXPECT_NEAR(progress().barPercent(0), 30, 1) << "9 of 30 minutes";
    EXPECT_FLOAT_EQ(progress().widget<ui::LoadingBar>("loadingbar").percent(), progress().barPercent(0));
    tap(progress().widget<ui::Widget>("frame"));
    ASSERT_TRUE(isOpen(UINAME::VisitRecover));
    waitForTouches();
    snapshot("on-the-way");
    takeToasts();
    tap("add");
    EXPECT_THAT(takeToasts(), Contains("还没到达！"));
    skipTime(21min);
    step(2);
    tap("add");
    EXPECT_THAT(takeToasts(), Contains("进入对方城镇！"));
    reloaded(*this);
    EXPECT_TRUE(VisitSystem::instance->isGuest());
    goToTown(*this);
    EXPECT_EQ(townSignText(), "欢迎来我家") << "the friend's town";
    snapshot("in-the-friends-town");

    // Home again: the visit goes, and the history lists it.
    tap(progress().widget<ui::Widget>("frame"));
    ASSERT_TRUE(isOpen(UINAME::VisitRecover));
    waitForTouches();
    tap("yes");
    EXPECT_THAT(takeToasts(), Contains("回家！"));
    reloaded(*this);
    settle();
    EXPECT_FALSE(VisitSystem::instance->isGuest());
    ASSERT_EQ(VisitSystem::instance->getTaskList().size(), 1U) << "the stranger's visit stays";
    EXPECT_NE(VisitSystem::instance->getTaskList().front().targetUid, host.userId());
    EXPECT_TRUE(!isOpen(UINAME::VisitProgress) || progress().shownCount() == 1);
    ASSERT_FALSE(VisitSystem::instance->history.empty());
    EXPECT_EQ(VisitSystem::instance->history.front().targetUid, host.userId());
    EXPECT_NE(townSignText(), "欢迎来我家");

    logInAgain();
    EXPECT_EQ(VisitSystem::instance->getTaskList().size(), 1U);
    EXPECT_EQ(VisitSystem::instance->history.front().targetUid, host.userId());
    openPier(*this);
    snapshot("history");
}

class VisitsInAWindow : public Journey, public testing::WithParamInterface<Size> {};

TEST_P(VisitsInAWindow, ShowEachScreen) {
    Stage::get().setFrameSize(GetParam());
    enterFarm();
    reachLevel15(*this);
    openPier(*this);
    snapshot("pier");
    tap("friend_scroll/town0");
    runFor(0.3f);
    sendACard(*this);
    tap(Vec2{12, 12});
    snapshot("progress");
    expectTheVisitsClearOfTheHud();
    tap(progress().widget<ui::Widget>("frame"));
    ASSERT_TRUE(isOpen(UINAME::VisitRecover));
    runFor(1.5f);
    snapshot("arrival");
}

INSTANTIATE_TEST_SUITE_P(Aspects, VisitsInAWindow, testing::Values(Size{1920, 1080}, Size{2400, 1080}),
                         [](const testing::TestParamInfo<Size>& info) {
                             return fmt::format("{}x{}", info.param.width, info.param.height);
                         });

}  // namespace
}  // namespace kyv
