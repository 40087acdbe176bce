#include "engine/scene/Stage.h"
#include "systems/cards/CharacterSystem.h"
#include "tests/support/game/Journey.h"
#include "views/cards/CardUpClass.h"
#include "views/cards/CardUpgradeView.h"
#include "views/cards/CardView.h"

namespace kyv {
namespace {

constexpr int kBook = 32001;
constexpr int kBooks = 5;

CardView& cardScreen() { return Journey::view<CardView>(UINAME::Card); }

void openFromCorner(Journey& journey) {
    ASSERT_TRUE(journey.waitUntil([&] { return journey.isShowing("oldCardsBtn"); }));
    journey.tap("oldCardsBtn");
    ASSERT_TRUE(journey.waitUntil([] { return Journey::isOpen(UINAME::Card); }));
    journey.waitForTouches();
}

/// The first listed card is the avatar's; the second is the one fed and housed here.
void chooseSecond(Journey& journey) {
    ASSERT_GE(cardScreen().cells().size(), 2u);
    journey.tap(*cardScreen().cells()[1].cell);
}

bool hasClassUp() {
    return std::ranges::any_of(cardScreen().children(),
                               [](const Ref<Node>& child) { return dynamic_cast<CardUpClass*>(child.get()); });
}

int levelOf(int cardId) { return CharacterSystem::instance->getById(cardId)->level; }

TEST_F(Journey, OlderCardScreens) {
    enterFarm();
    grant(kBook, kBooks);
    settle();
    openFromCorner(*this);
    snapshot("cards");
    chooseSecond(*this);
    const int fed = cardScreen().selectedCard()->id;
    const int levelBefore = levelOf(fed);

    tap("panel_cardUp");
    ASSERT_TRUE(waitUntil([] { return Journey::isOpen(UINAME::CardUpgrade); }));
    waitForTouches();
    auto& books = view<CardUpgradeView>(UINAME::CardUpgrade);
    ASSERT_EQ(books.bookCount(), 1u);
    const int held = inBackpack(kBook);
    hold(screenCenter(*books.widget<Node>("panel_parent").children().front()), 2.5f);
    settle();
    EXPECT_EQ(inBackpack(kBook), held - 3);
    EXPECT_GT(levelOf(fed), levelBefore);
    snapshot("books");
    tap(Vec2{40, 40});
    ASSERT_FALSE(Journey::isOpen(UINAME::CardUpgrade));
    settle();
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

    chooseSecond(*this);
    tap("frame_baoju");
    ASSERT_TRUE(waitUntil([] { return Journey::isOpen(UINAME::SlectAccessory); }));
    snapshot("accessories");
    tap(Vec2{40, 40});
    settle();
    ASSERT_TRUE(Journey::isOpen(UINAME::Card));

    const int level = levelOf(fed);
    logInAgain();
    EXPECT_EQ(levelOf(fed), level);
}

/// The older screens, as the wider phones show them too.
class OlderCardScreensInAWindow : public Journey, public testing::WithParamInterface<Size> {};

TEST_P(OlderCardScreensInAWindow, ShowTheCardAndTheBooks) {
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
