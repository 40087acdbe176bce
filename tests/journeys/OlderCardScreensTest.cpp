/*
 * Goes through the older card screen and what opens from it: the books that raise a level, the
 * class-up, the accessories and the house window. Each of these is opened from the card screen and
 * closed by a tap near the window's corner, after which the card screen must be back. The helpers
 * read cells and selection from the live view, and the results are checked against CharacterSystem
 * and the backpack. A last login shows that level and home were kept. A second test takes
 * snapshots at two window sizes.
 */
#include "engine/scene/Stage.h"
#include "server/rules/belongings/Roster.h"
#include "systems/cards/CharacterSystem.h"
#include "tests/journeys/Lists.h"
#include "tests/support/game/Journey.h"
#include "views/cards/CardUpClass.h"
#include "views/cards/CardUpgradeView.h"
#include "views/cards/CardView.h"
#include "views/cards/HouseWindow.h"
#include "world/objects/buildings/House.h"

namespace kyv {
namespace {

constexpr int kBook = 32001;
// More than the three that the long press uses, so the press ends by its time and not for want of
// books.
constexpr int kBooks = 5;
/// A card of the account's own that has no home yet; the two main characters may not move.
constexpr int kLodger = 6;

// Looked up anew on each call, because the card screen is closed while the house window is open.
CardView& cardScreen() { return Journey::view<CardView>(UINAME::Card); }

void openFromCorner(Journey& journey) {
    ASSERT_TRUE(journey.waitUntil([&] { return journey.isShowing("oldCardsBtn"); }));
    journey.tap("oldCardsBtn");
    ASSERT_TRUE(journey.waitUntil([] { return Journey::isOpen(UINAME::Card); }));
    journey.waitForTouches();
}

/// The first listed card is the avatar's; the second is the one fed here.
void chooseSecond(Journey& journey) {
    // Guards the index 1 below, which would reach past the end of a shorter list.
    ASSERT_GE(cardScreen().cells().size(), 2u);
    journey.tap(*cardScreen().cells()[1].cell);
}

// Searches by card id, so it does not depend on the order of the list, and checks that the tap
// really selected the card.
void chooseCard(Journey& journey, int cardId) {
    const auto& cells = cardScreen().cells();
    const auto found = std::ranges::find(cells, cardId, &CardHourseVo::cardId);
    ASSERT_NE(found, cells.end());
    journey.tap(*found->cell);
    ASSERT_EQ(cardScreen().selectedCard()->id, cardId);
}

/// From the older card screen's house button: a free room of a cottage, through the replacement pop-up, and back.
void houseInACottage(Journey& journey, int cardId) {
    chooseCard(journey, cardId);
    journey.tap("panel_house");
    ASSERT_TRUE(Journey::isOpen(UINAME::HouseWindow));
    EXPECT_FALSE(Journey::isOpen(UINAME::Card));
    journey.waitForTouches();
    auto& living = Journey::view<HouseWindow>(UINAME::HouseWindow);
    // The list holds weak references, so each is tested before use. Three rooms mark a cottage,
    // and one of them must be free.
    const auto cottage = std::ranges::find_if(living.houses(), [](const Weak<House>& house) {
        return house && house->checkRoomEmpty() && house->roomCount == 3;
    });
    ASSERT_NE(cottage, living.houses().end());
    // The house's position in the list is also its row in the scroll. The row is tapped only if it
    // is not selected already.
    const int row = static_cast<int>(cottage - living.houses().begin());
    if (row != living.selectedIndex()) {
        tapListCell(journey, "scroll", row);
    }
    journey.snapshot("living");
    journey.tap("four_room_1");
    ASSERT_TRUE(Journey::isOpen(UINAME::Replace));
    journey.waitForTouches();
    journey.snapshot("replace");
    journey.tap("yes_btn");
    journey.settle();
    // Compared while the window is still open, since the iterator points into the window's own
    // list.
    EXPECT_EQ(CharacterSystem::instance->getById(cardId)->getHouse(), cottage->get());
    journey.tap(Vec2{40, 40});
    ASSERT_FALSE(Journey::isOpen(UINAME::HouseWindow));
    ASSERT_TRUE(Journey::isOpen(UINAME::Card));
    EXPECT_TRUE(cardScreen().isVisible());
    // The card screen comes back with the card that was being housed, not with the first of the
    // list.
    EXPECT_EQ(cardScreen().selectedCard()->id, cardId);
}

// The class-up is sought by its type among the screen's direct children, where the other screens
// are asked for by their UINAME.
bool hasClassUp() {
    return std::ranges::any_of(cardScreen().children(),
                               [](const Ref<Node>& child) { return dynamic_cast<CardUpClass*>(child.get()); });
}

int levelOf(int cardId) { return CharacterSystem::instance->getById(cardId)->level; }

TEST_F(Journey, OlderCardScreens) {
    enterFarm();
    // The card is added on the server's side, and the login after it brings it to the client.
    server().act(kAccount, [](server::Request& request) { server::gainCard(request, kLodger); });
    logInAgain();
    grant(kBook, kBooks);
    settle();
    openFromCorner(*this);
    snapshot("cards");
    chooseSecond(*this);
    // Kept as an id, which stays good when the screens are reopened and after the login at the
    // end.
    const int fed = cardScreen().selectedCard()->id;
    const int levelBefore = levelOf(fed);

    tap("panel_cardUp");
    ASSERT_TRUE(waitUntil([] { return Journey::isOpen(UINAME::CardUpgrade); }));
    waitForTouches();
    auto& books = view<CardUpgradeView>(UINAME::CardUpgrade);
    // Counts entries, not copies: the five granted books share one.
    ASSERT_EQ(books.bookCount(), 1u);
    const int held = inBackpack(kBook);
    // Holding for 2.5 seconds feeds book after book, three in all, where a tap would not show the
    // repeating.
    hold(screenCenter(*books.widget<Node>("panel_parent").children().front()), 2.5f);
    settle();
    EXPECT_EQ(inBackpack(kBook), held - 3);
    EXPECT_GT(levelOf(fed), levelBefore);
    snapshot("books");
    tap(Vec2{40, 40});
    ASSERT_FALSE(Journey::isOpen(UINAME::CardUpgrade));
    settle();
    // The label must show the new level once the books are closed. It is compared with whichever
    // card is selected now.
    EXPECT_EQ(cardScreen().widget<ui::Text>("text_level").string(),
              fmt::format("{}级", levelOf(cardScreen().selectedCard()->id)));

    // The class-up is the screen's own child, which its backdrop closes.
    chooseSecond(*this);
    tap("upjie_btn");
    ASSERT_TRUE(waitUntil([] { return hasClassUp(); }));
    snapshot("class-up");
    tap(Vec2{40, 40});
    settle();
    EXPECT_FALSE(hasClassUp());
    ASSERT_TRUE(Journey::isOpen(UINAME::Card));

    // Chosen again after each return, so the step does not rely on the selection having lasted.
    chooseSecond(*this);
    tap("frame_baoju");
    ASSERT_TRUE(waitUntil([] { return Journey::isOpen(UINAME::SlectAccessory); }));
    snapshot("accessories");
    tap(Vec2{40, 40});
    settle();
    ASSERT_TRUE(Journey::isOpen(UINAME::Card));

    houseInACottage(*this, kLodger);
    const House* home = CharacterSystem::instance->getById(kLodger)->getHouse();
    ASSERT_NE(home, nullptr);
    // The id is noted because the login loads the houses anew, and a pointer from before could not
    // be compared.
    const int homeId = home->getId();

    const int level = levelOf(fed);
    logInAgain();
    EXPECT_EQ(levelOf(fed), level);
    const House* kept = CharacterSystem::instance->getById(kLodger)->getHouse();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->getId(), homeId);
}

/// The older screens, as the wider phones show them too.
class OlderCardScreensInAWindow : public Journey, public testing::WithParamInterface<Size> {};

TEST_P(OlderCardScreensInAWindow, ShowTheCardAndTheBooks) {
    // Set before the farm is entered, so that the screens are built for this size from the start.
    Stage::get().setFrameSize(GetParam());
    enterFarm();
    grant(kBook, kBooks);
    settle();
    ASSERT_TRUE(waitUntil([&] { return isShowing("oldCardsBtn"); }));
    snapshot("hud");
    openFromCorner(*this);
    chooseSecond(*this);
    snapshot("cards");
    tap("panel_cardUp");
    ASSERT_TRUE(waitUntil([] { return Journey::isOpen(UINAME::CardUpgrade); }));
    snapshot("books");
}

INSTANTIATE_TEST_SUITE_P(Aspects, OlderCardScreensInAWindow, testing::Values(Size{1920, 1080}, Size{2400, 1080}),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.width, info.param.height); });

}  // namespace
}  // namespace kyv
