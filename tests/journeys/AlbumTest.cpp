#include <fmt/format.h>

#include "engine/render/SpriteFrame.h"
#include "engine/scene/Stage.h"
#include "engine/ui/ScrollView.h"
#include "foundation/labels/PLabel.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/collection/CollectionSystem.h"
#include "tests/support/game/Journey.h"
#include "views/album/CollectionCardDetailView.h"
#include "views/album/CollectionCardView.h"
#include "views/album/MainCollectionView.h"
#include "views/album/SuccessView.h"
#include "views/hud/MainView.h"

namespace kyv {
namespace {

/// Whether the picture widget shows that frame.
bool shows(const ui::Image& image, const std::string& frame) {
    return image.frame() != nullptr && image.frame() == frames::find(frame).get();
}

constexpr int kCardsButton = 0;
constexpr int kLivestockButton = 3;

MainCollectionView& album() { return Journey::view<MainCollectionView>(UINAME::MainCollection); }
CollectionCardView& cardPage() { return dynamic_cast<CollectionCardView&>(*album().currentPage()); }
CollectionCardDetailView& detail() { return Journey::view<CollectionCardDetailView>(UINAME::CollectionCardDetail); }

void openAlbum(Journey& journey) {
    journey.tap("townBtn");
    ASSERT_TRUE(Journey::isOpen(UINAME::PlayerInfo));
    journey.tap("collection");
    ASSERT_TRUE(Journey::isOpen(UINAME::MainCollection));
    journey.waitForTouches();
}

ui::Text& label(int button) { return album().buttons().at(button)->tagNode->widget<ui::Text>("name"); }
float buttonY(int button) { return album().buttons().at(button)->tagNode->y(); }

std::string text(BaseView& view, std::string_view name) { return view.widget<ui::Text>(name).string(); }

std::string cardName(int id) {
    const CharacterTemplate* card = CharacterSystem::instance->getTemplate(id);
    return card ? card->name : std::string();
}

/// The vertical name on the panel's banner.
std::string banner(BaseView& page) {
    auto* name = page.widget<Node>("nameFrame").childByTag<PLabel>(1);
    return name ? name->getString() : std::string();
}

int rarityOf(int id) { return CharacterSystem::instance->getTemplate(id)->rarity; }

/// The frame of the category column and the card page: the buttons, the sub-tabs and the cards.
TEST_F(Journey, Album) {
    enterFarm();
    openAlbum(*this);
    snapshot("cards");

    // Button 0 is chosen and shows the cards; the others wait at the smaller size.
    ASSERT_EQ(album().buttons().size(), 6u);
    EXPECT_EQ(label(0).string(), "仙缘");
    EXPECT_EQ(label(0).style().fontSize, 48);
    for (int i = 1; i < 6; ++i) {
        EXPECT_EQ(label(i).style().fontSize, 40) << i;
    }
    EXPECT_FALSE(album().selected()->open);

    // The cards the player owns come first, then the locked ones, each by rarity.
    CollectionCardView& cards = cardPage();
    const auto& cells = cards.cells();
    const std::size_t owned = CharacterSystem::instance->getCards().size();
    ASSERT_EQ(cells.size(), CharacterSystem::instance->templates().size());
    ASSERT_EQ(owned, 2u);
    for (std::size_t k = 1; k < cells.size(); ++k) {
        if (k != owned) {
            EXPECT_GE(rarityOf(cells[k - 1]->entryId), rarityOf(cells[k]->entryId)) << k;
        }
    }
    const int first = cells[0]->entryId;
    const int second = cells[1]->entryId;
    EXPECT_EQ(cards.selectedCell(), cells[0]);
    EXPECT_EQ(banner(cards), cardName(first));
    EXPECT_EQ(text(cards, "favorT"), "0");
    EXPECT_FALSE(cards.widget<Node>("lock").isVisible());
    EXPECT_TRUE(cells[0]->isNew) << "nothing has been looked at yet";

    // The like panel opens and closes, and a new choice hides it.
    tap(cards.widget<Node>("love"));
    EXPECT_TRUE(cards.widget<Node>("loveShowNode").isVisible());
    snapshot("likes");
    tap(*cards.widget<Node>("scroll").findDescendant("cell1"));
    EXPECT_FALSE(cards.widget<Node>("loveShowNode").isVisible());
    EXPECT_EQ(banner(cards), cardName(second));
    EXPECT_FALSE(CollectionSystem::instance->checkNewCard(first)) << "leaving the cell reads its mark";
    EXPECT_FALSE(cells[0]->isNew);

    // A locked card shows no favour and the lock.
    tap(*cards.widget<Node>("scroll").findDescendant("cell2"));
    EXPECT_EQ(text(cards, "favorT"), "0");
    EXPECT_TRUE(cards.widget<Node>("lock").isVisible());
    EXPECT_EQ(banner(cards), cardName(cells[2]->entryId));
    snapshot("locked");

    // The detail page walks from the last owned card into the locked ones, and stops at the end.
    tap(*cards.widget<Node>("scroll").findDescendant("cell1"));
    tap(cards.widget<Node>("detail"));
    ASSERT_TRUE(isOpen(UINAME::CollectionCardDetail));
    waitForTouches();
    EXPECT_EQ(detail().cells().size(), 3u);
    EXPECT_EQ(text(detail(), "name"), cardName(second));
    EXPECT_TRUE(text(detail(), "skillname").ends_with("："));
    snapshot("detail");
    tap(detail().widget<Node>("downBtn"));
    EXPECT_TRUE(detail().currentLocked);
    EXPECT_EQ(text(detail(), "name"), cardName(cells[2]->entryId));
    EXPECT_TRUE(text(detail(), "skillname").ends_with(":"));
    EXPECT_TRUE(detail().widget<Node>("accessory").isVisible());
    snapshot("detailLocked");
    for (std::size_t k = 3; k < cells.size(); ++k) {
        tap(detail().widget<Node>("downBtn"));
    }
    EXPECT_EQ(text(detail(), "name"), cardName(cells.back()->entryId));
    EXPECT_EQ(detail().cells().size(), 2u) << "the last card has none after it";
    tap(detail().widget<Node>("downBtn"));
    EXPECT_EQ(text(detail(), "name"), cardName(cells.back()->entryId));
    tap(Vec2{12, 12});
    EXPECT_FALSE(isOpen(UINAME::CollectionCardDetail));

    // The first button's other page: the residents, black while their favour is below 100.
    tap(*album().buttons()[kCardsButton]->touchArea);
    ASSERT_EQ(album().childTabs().size(), 1u);
    tap(*album().childTabs().front());
    EXPECT_EQ(label(0).string(), "居民");
    auto& residents = cardPage();
    ASSERT_FALSE(residents.cells().empty());
    EXPECT_FALSE(residents.widget<Node>("detail").isVisible());
    snapshot("residents");

    // The livestock button opens its one sub-tab and moves the buttons below it down; choosing it brings them home.
    const float home4 = album().homeOf(4).y;
    tap(*album().buttons()[kLivestockButton]->touchArea);
    runFor(0.3f);
    ASSERT_EQ(album().childTabs().size(), 1u);
    EXPECT_FLOAT_EQ(buttonY(4), home4 - 105);
    EXPECT_EQ(label(0).style().fontSize, 40);
    EXPECT_EQ(label(kLivestockButton).style().fontSize, 48);
    snapshot("subTab");
    tap(*album().childTabs().front());
    runFor(0.3f);
    EXPECT_EQ(label(kLivestockButton).string(), "宠物");
    EXPECT_FLOAT_EQ(buttonY(4), home4);
    EXPECT_TRUE(album().childTabs().empty());

    // The backdrop closes the album and leaves the HUD's dot as the marks say.
    tap(Vec2{12, 12});
    EXPECT_FALSE(isOpen(UINAME::MainCollection));
    const auto* hud = views().getView<MainView>(UINAME::Main);
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->townRedPoints.contains(TownSubBtn::Collection) && hud->townRedPoints.at(TownSubBtn::Collection),
              CollectionSystem::instance->checkAllTagWarning());

    // The read mark is the server's too.
    logInAgain();
    EXPECT_FALSE(CollectionSystem::instance->checkNewCard(first));
    EXPECT_FALSE(CollectionSystem::instance->checkNewCard(second));
}

SuccessView& achievements() { return Journey::view<SuccessView>(UINAME::Success); }

/// The achievements, from the town menu: the categories switch the list, and nothing unreached is claimed.
TEST_F(Journey, Achievements) {
    enterFarm();
    tap("townBtn");
    ASSERT_TRUE(isOpen(UINAME::PlayerInfo));
    tap("Image_chengjiu");
    ASSERT_TRUE(isOpen(UINAME::Success));
    EXPECT_FALSE(isOpen(UINAME::PlayerInfo));
    waitForTouches();
    snapshot("farming");
    EXPECT_EQ(achievements().currentType(), AchievementType::Farming);
    EXPECT_EQ(achievements().selected()->widget<ui::Text>("btnName").string(), "劝课农桑");
    ASSERT_FALSE(achievements().claimButtons().empty());
    EXPECT_TRUE(shows(*achievements().claimButtons().front(), "ui/chengjiuUI/greyBtn.png"));
    const int jade = game().diamond;
    tap(*achievements().claimButtons().front());
    settle();
    EXPECT_EQ(game().diamond, jade) << "an unreached achievement claims nothing";

    for (int category = 1; category < 5; ++category) {
        if (category == 3) {
            // The last two lie below the column's end until it is pushed up.
            const Vec2 middle = screenCenter(achievements().widget<Node>("btnScroll"));
            drag(middle, middle + Vec2{0, 400});
        }
        tap(*achievements().widget<Node>("btnScroll").findDescendant(fmt::format("category{}", category)));
        EXPECT_EQ(static_cast<int>(achievements().currentType()), category);
        EXPECT_EQ(achievements().selected(), achievements().categoryButtons()[category]);
    }
    snapshot("trade");
    tap("getBtn");
    settle();
    EXPECT_EQ(game().diamond, jade) << "a grey summary claims nothing";
    tap(Vec2{12, 12});
    EXPECT_FALSE(isOpen(UINAME::Success));
    logInAgain();
    EXPECT_EQ(game().diamond, jade);
}

/// The album's card pages and detail page, as the wider phones show them too.
class AlbumInAWindow : public Journey, public testing::WithParamInterface<Size> {};

TEST_P(AlbumInAWindow, ShowsTheCardsAndTheirDetails) {
    Stage::get().setFrameSize(GetParam());
    enterFarm();
    openAlbum(*this);
    snapshot("cards");
    tap(*album().buttons()[kCardsButton]->touchArea);
    tap(*album().childTabs().front());
    snapshot("residents");
    tap(*album().buttons()[kCardsButton]->touchArea);
    tap(*album().childTabs().front());
    tap(cardPage().widget<Node>("detail"));
    ASSERT_TRUE(isOpen(UINAME::CollectionCardDetail));
    waitForTouches();
    snapshot("detail");
}

TEST_P(AlbumInAWindow, ShowsTheAchievements) {
    Stage::get().setFrameSize(GetParam());
    enterFarm();
    tap("townBtn");
    tap("Image_chengjiu");
    ASSERT_TRUE(isOpen(UINAME::Success));
    waitForTouches();
    snapshot("achievements");
}

INSTANTIATE_TEST_SUITE_P(Aspects, AlbumInAWindow, testing::Values(Size{1920, 1080}, Size{2400, 1080}),
                         [](const testing::TestParamInfo<Size>& info) {
                             return fmt::format("{}x{}", info.param.width, info.param.height);
                         });

}  // namespace
}  // namespace kyv
