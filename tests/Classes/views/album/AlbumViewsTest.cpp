/*
 * Checks the album's pages and the achievement screen through the widgets they build, with frames
 * fed in as the server's answers and taps as the player's input. The album tests start with cards
 * 1 and 2 owned, so other entries of the table show as locked. The achievement tests feed the list
 * in with 0164 before opening the screen; a claim goes out as 0165, and the same number coming
 * back marks it claimed. The screen is rebuilt when the event of that answer is delivered, so
 * deliverEvents() stands between a reply and the checks on its result.
 */
#include <gmock/gmock.h>

#include <algorithm>

#include "engine/io/Json.h"
#include "engine/render/SpriteFrame.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ScrollView.h"
#include "foundation/labels/PLabel.h"
#include "foundation/labels/RichLabel.h"
#include "net/WSManager.h"
#include "systems/achievements/AchievementManager.h"
#include "tests/Classes/systems/Holdings.h"
#include "views/album/CollectionCardDetailView.h"
#include "views/album/CollectionCardView.h"
#include "views/album/CollectionItemView.h"
#include "views/album/MainCollectionView.h"
#include "views/album/SuccessView.h"

namespace kyv {
namespace {

/// Whether the picture widget shows that frame.
bool shows(const ui::Image& image, const std::string& frame) {
    // A widget without a picture must fail here: if the name is not found either, both sides would
    // be null and compare as equal.
    return image.frame() != nullptr && image.frame() == frames::find(frame).get();
}

using testing::ElementsAre;

class AlbumViews : public Holdings {
protected:
    AlbumViews() {
        addCard(1);
        addCard(2);
    }
    MainCollectionView& open() {
        auto& album = *views().showView<MainCollectionView>(UINAME::MainCollection);
        album.initData();
        waitForTouches();
        return album;
    }
    static std::string label(const MainCollectionView& album, int button) {
        return album.buttons().at(button)->tagNode->widget<ui::Text>("name").string();
    }
    // Works only while the card page is the one shown; on another page the cast to a reference
    // throws.
    static CollectionCardView& cardPage(MainCollectionView& album) {
        return dynamic_cast<CollectionCardView&>(*album.currentPage());
    }
    void choose(CollectionCardView& page, int cell) {
        tap(*page.widget<Node>("scroll").findDescendant(fmt::format("cell{}", cell)));
    }
};

TEST_F(AlbumViews, AJumpChoosesTheButtonThatHoldsThePage) {
    MainCollectionView& album = open();
    Node* cards = album.currentPage();
    album.jumpCollectionFrame(CollectionChildType::Ore, 12002);
    Node* ores = album.currentPage();
    ASSERT_NE(album.itemPage(), nullptr);
    EXPECT_EQ(album.itemPage(), ores);
    EXPECT_EQ(album.itemPage()->pageKind(), CollectionChildType::Ore);
    EXPECT_FALSE(cards->isVisible());
    EXPECT_EQ(album.selected(), album.buttons()[4].get());
    EXPECT_EQ(label(album, 4), "矿石");
    // Size 48 marks the chosen button; the one that was left is back at 40.
    EXPECT_EQ(album.buttons()[4]->tagNode->widget<ui::Text>("name").style().fontSize, 48);
    EXPECT_EQ(album.buttons()[0]->tagNode->widget<ui::Text>("name").style().fontSize, 40);

    // Pressing the chosen button opens its other kinds. The button itself holds the ores, so only
    // three names are listed.
    tap(*album.buttons()[4]->touchArea);
    ASSERT_EQ(album.childTabs().size(), 3u);
    std::vector<std::string> names;
    // Only direct children are looked at: the names on the buttons lie deeper, inside their tag
    // nodes, and do not belong to this list.
    for (const Ref<Node>& child : album.widget<ui::ScrollView>("scroll").inner().children()) {
        if (auto* text = dynamic_cast<ui::Text*>(child.get())) {
            names.push_back(text->string());
        }
    }
    EXPECT_THAT(names, ElementsAre("植物", "鱼蟹", "产物"));

    // A kind that has no page changes nothing.
    album.jumpCollectionFrame(static_cast<CollectionChildType>(4), 1);
    EXPECT_EQ(album.selected(), album.buttons()[4].get());
    EXPECT_EQ(album.currentPage(), ores);
}

TEST_F(AlbumViews, ASecondInitDataKeepsOneColumnAndItsPages) {
    MainCollectionView& album = open();
    Node* cards = album.currentPage();
    album.initData();
    EXPECT_EQ(album.buttons().size(), 6u);
    // buttons() alone would not show a column left behind from the first call, so the nodes in the
    // scroll are counted too.
    int tagNodes = 0;
    for (const Ref<Node>& child : album.widget<ui::ScrollView>("scroll").inner().children()) {
        tagNodes += dynamic_cast<CollectionTagNode*>(child.get()) ? 1 : 0;
    }
    EXPECT_EQ(tagNodes, 6);
    EXPECT_EQ(album.selected(), album.buttons()[0].get());
    EXPECT_EQ(album.currentPage(), cards) << "the card page is kept";
}

TEST_F(AlbumViews, FavourShowsInSixSteps) {
    CharacterCard& card = *cards().getById(1);
    MainCollectionView& album = open();
    CollectionCardView& page = cardPage(album);
    // Each full hundred adds a picture: 99 gives 1, 100 gives 2 and 499 gives 5. From 500 on both
    // the text and the picture stay, so 800 reads 500 with picture 6.
    for (const auto& [favour, text, picture] :
         {std::tuple{0, "0", 1}, {99, "99", 1}, {100, "100", 2}, {499, "499", 5}, {500, "500", 6}, {800, "500", 6}}) {
        card.favour = favour;
        page.setCurrentCardNode(&card);
        EXPECT_EQ(page.widget<ui::Text>("favorT").string(), text) << favour;
        EXPECT_TRUE(shows(page.widget<ui::Image>("favor"), fmt::format("ui/collection/Favor_{}.png", picture)))
            << favour;
    }
}

TEST_F(AlbumViews, ACardNotYetHadShowsItsFigureInBlackOverTheCellsGround) {
    MainCollectionView& album = open();
    const std::vector<CollectionAvatarNode*>& cells = cardPage(album).cells();
    // Two cards are owned and listed first, so with more than two cells the last one is a card not
    // yet had.
    ASSERT_GT(cells.size(), 2u);
    const auto pictureOf = [](CollectionAvatarNode& cell) -> ui::Image& {
        return *cell.widget<Node>("rarity").childByTag(1)->childByTag<ui::Image>(1);
    };
    ui::Image& owned = pictureOf(*cells.front());
    EXPECT_TRUE(shows(owned, fmt::format("card_avatar_{}", cells.front()->entryId)));
    EXPECT_EQ(owned.color(), kWhite);
    CollectionAvatarNode& locked = *cells.back();
    ASSERT_EQ(cards().getById(locked.entryId), nullptr);
    EXPECT_TRUE(shows(pictureOf(locked), fmt::format("card_figure_{}", locked.entryId)))
        << "the figure alone, not the square with its ground";
    EXPECT_EQ(pictureOf(locked).color(), kBlack);
    EXPECT_NE(locked.widget<Node>("rarity").childByTag(2), nullptr) << "a ground round the outline";

    // Lifting the black has to change the frame as well as the colour, since a locked cell uses
    // the figure and not the avatar.
    locked.setBlackColor(false);
    EXPECT_TRUE(shows(pictureOf(locked), fmt::format("card_avatar_{}", locked.entryId)));
    EXPECT_EQ(pictureOf(locked).color(), kWhite);
}

TEST_F(AlbumViews, TheLikePanelShowsWhatTheChosenCardLikes) {
    CharacterCard& card = *cards().getById(1);
    card.likedItems = {10005, 10002, 10003, 10004, 10001, 10006};
    MainCollectionView& album = open();
    CollectionCardView& page = cardPage(album);
    page.setCurrentCardNode(&card);
    auto& likes = page.widget<ui::ScrollView>("likescroll");
    EXPECT_EQ(likes.inner().children().size(), 6u);
    // Six icons of 50 with five gaps of 30 make 450.
    EXPECT_FLOAT_EQ(likes.innerSize().width, 50 * 6 + 30 * 5);
    card.likedItems = {10005, 424242};
    expectLog("424242");
    // Showing the same card again has to rebuild the list: one child is left, not seven.
    page.setCurrentCardNode(&card);
    EXPECT_EQ(likes.inner().children().size(), 1u) << "an unknown item is left out";
}

TEST_F(AlbumViews, ACardWithoutItsTemplateIsLoggedAndShown) {
    // The page works on the card through the pointer it is given, so the card has to live as long
    // as the page is used.
    CharacterCard stray;
    stray.id = 99;
    stray.name = "过客";
    expectLog("card 99 has no template");
    expectLog("missing picture: chr");
    auto& page = *views().showView<CollectionCardDetailView>(UINAME::CollectionCardDetail);
    waitForTouches();
    page.initData(&stray);
    EXPECT_EQ(page.widget<ui::Text>("name").string(), "过客");
    EXPECT_EQ(logCount("card 99 has no template"), 1);
}

TEST_F(AlbumViews, TheDetailPageOfACardNoLongerListedShowsItAlone) {
    // A copy with id 3, which is not among the owned cards, so it has no place in the list. With
    // index -1 there is no neighbour to show and the arrows have nowhere to go.
    CharacterCard stray = *cards().getById(1);
    stray.id = 3;
    stray.name = "过客";
    auto& page = *views().showView<CollectionCardDetailView>(UINAME::CollectionCardDetail);
    waitForTouches();
    page.initData(&stray);
    EXPECT_EQ(page.currentIndex, -1);
    ASSERT_EQ(page.cells().size(), 1u);
    tap(page.widget<Node>("downBtn"));
    tap(page.widget<Node>("upBtn"));
    EXPECT_EQ(page.cells().size(), 1u);
    EXPECT_EQ(page.currentCard, &stray);
    EXPECT_EQ(page.widget<ui::Text>("name").string(), "过客");
}

TEST_F(AlbumViews, TheStripMovesByOneCellAtATime) {
    auto& page = *views().showView<CollectionCardDetailView>(UINAME::CollectionCardDetail);
    waitForTouches();
    page.initData(cards().getById(1));
    // The strip runs through the owned cards and then the locked ones, and currentIndex starts
    // again from 0 in the second part. That is why the end is lockedCount - 1 and not total - 1.
    const int total = page.ownedCount + page.lockedCount;
    ASSERT_GE(total, 4);
    const int start = page.currentIndex;
    // Three cells stand for the entry and its two neighbours; at either end of the strip one
    // neighbour is missing.
    EXPECT_EQ(page.cells().size(), start == 0 ? 2u : 3u);
    // Walk to the very end, then back to the start: the middle cell always shows the entry of the page.
    for (int step = 0; step < total + 2; ++step) {
        // There are more taps than entries, so the last ones press against the end and must change
        // nothing.
        tap(page.widget<Node>("downBtn"));
    }
    EXPECT_TRUE(page.currentLocked);
    EXPECT_EQ(page.currentIndex, page.lockedCount - 1);
    EXPECT_EQ(page.cells().size(), 2u);
    // At the end of the strip the current entry is the last cell, at the start it is the first. A
    // locked entry is known by its template, an owned one by its card.
    EXPECT_EQ(page.cells().back().cell->entryId, page.currentTemplate->id);
    for (int step = 0; step < total + 2; ++step) {
        tap(page.widget<Node>("upBtn"));
    }
    EXPECT_FALSE(page.currentLocked);
    EXPECT_EQ(page.currentIndex, 0);
    EXPECT_EQ(page.cells().size(), 2u);
    EXPECT_EQ(page.cells().front().cell->entryId, page.currentCard->id);
    EXPECT_EQ(page.cells().back().cell->entryId, page.ownedCards.at(1)->id);
}

/// On the sample's achievements, whose first category has the chains 11 and 12, and more from the table's big ones.
class AchievementScreen : public Holdings {
protected:
    SuccessView& open() {
        auto& screen = *views().showView<SuccessView>(UINAME::Success);
        waitForTouches();
        return screen;
    }
    static std::string title(SuccessView& screen, int row) {
        const Node* shown = screen.widget<ui::ListView>("listView").inner().findDescendant(fmt::format("row{}", row));
        // A missing row gives an empty list and so an empty title. Either branch yields a
        // temporary, which the loop keeps alive.
        for (const Ref<Node>& child : shown ? shown->children() : std::vector<Ref<Node>>{}) {
            if (const auto* label = dynamic_cast<const PLabel*>(child.get())) {
                return label->getString();
            }
        }
        return "";
    }
    void chooseCategory(SuccessView& screen, int category) {
        tap(*screen.widget<ui::ScrollView>("btnScroll").inner().findDescendant(fmt::format("category{}", category)));
    }
    // Goes by the row's place among the children, not by its name as title() does, and throws when
    // the list is shorter.
    static ui::RichText& progress(SuccessView& screen, int row) {
        return *screen.widget<ui::ListView>("listView")
                    .inner()
                    .children()
                    .at(row)
                    ->childByName<ui::RichText>("progress");
    }
};

TEST_F(AchievementScreen, TheFirstCategoryListsItsAchievementsAndClaimsWhatIsReached) {
    // Achievement 111 has 3 of 10 and stays grey; 121 has its 20 and can be claimed.
    receive(R"(0164 [{"id":111,"toReceive":true,"complete":{"a":3},"require":{"a":10}},
                     {"id":121,"toReceive":true,"complete":{"a":20},"require":{"a":20}}])");
    SuccessView& screen = open();
    const auto shown = AchievementManager::instance->getAchievementList(AchievementType::Farming);
    ASSERT_GE(shown.size(), 2u);
    ASSERT_EQ(shown[0]->achievementId, 111);
    ASSERT_EQ(shown[1]->achievementId, 121);
    EXPECT_EQ(screen.currentType(), AchievementType::Farming);
    auto& first = screen.categoryButtons().front()->widget<ui::Image>("bg");
    EXPECT_TRUE(shows(first, "ui/chengjiuUI/s1.png"));
    EXPECT_EQ(first.size(), (Size{179, 166}));
    const auto n = static_cast<float>(shown.size());
    ASSERT_EQ(screen.claimButtons().size(), shown.size());
    auto& list = screen.widget<ui::ListView>("listView");
    // Four rows need 4 × 124 + 3 × 20 = 556. Below four rows the inner area is no larger than the
    // list itself.
    if (shown.size() >= 4) {
        EXPECT_FLOAT_EQ(list.innerSize().height, 124 * n + 20 * (n - 1));
    } else {
        EXPECT_EQ(list.innerSize(), list.size());
    }
    EXPECT_EQ(progress(screen, 0).string(), "3/10");
    EXPECT_TRUE(shows(*screen.claimButtons()[0], "ui/chengjiuUI/greyBtn.png"));
    EXPECT_TRUE(shows(*screen.claimButtons()[1], "ui/chengjiuUI/greenBtn.png"));
    sent();
    tap(*screen.claimButtons()[0]);
    EXPECT_THAT(sent(), ElementsAre());
    tap(*screen.claimButtons()[1]);
    EXPECT_THAT(sent(), ElementsAre("0165 121"));

    // The reply brings in what comes next of its chain, in the same place.
    EXPECT_EQ(title(screen, 1), "[春种一粒]");
    // The reply is in, and the list is built again when its event is dispatched: a tap in between claims nothing.
    WSManager::instance->receive("0165 121");
    tap(*screen.claimButtons()[1]);
    EXPECT_THAT(sent(), ElementsAre());
    deliverEvents();
    EXPECT_EQ(screen.claimButtons().size(), shown.size());
    // Asked for again, because shown was filled before the reply. 122 follows 121 in its chain and
    // takes its row, so the count is the same.
    EXPECT_EQ(AchievementManager::instance->getAchievementList(AchievementType::Farming)[1]->achievementId, 122);
    EXPECT_EQ(title(screen, 1), "[阡陌纵横]");

    // The summary is grey until the whole category is done.
    EXPECT_TRUE(shows(screen.widget<ui::Image>("getBtn"), "ui/chengjiuUI/greyBtn.png"));
    tap(screen.widget<ui::Image>("getBtn"));
    EXPECT_THAT(sent(), ElementsAre());
}

TEST_F(AchievementScreen, TheSummaryClaimsOnlyForTheCategoryShownAndOnlyWhenAllIsTaken) {
    // toReceive is false once a reward is taken, so 211 and 212 are done and 200, the summary of
    // that category, can be claimed.
    receive(R"(0164 [{"id":211,"toReceive":false,"complete":{"a":5},"require":{"a":5}},
                     {"id":212,"toReceive":false,"complete":{"a":50},"require":{"a":50}},
                     {"id":200,"toReceive":true,"complete":{"a":1,"b":1},"require":{"a":1,"b":1}}])");
    SuccessView& screen = open();
    // The same widget serves both categories, so it has to be set again at each change; otherwise
    // farming would offer to claim 200.
    auto& summary = screen.widget<ui::Image>("getBtn");
    sent();
    EXPECT_TRUE(shows(summary, "ui/chengjiuUI/greyBtn.png")) << "farming is not all taken";
    tap(summary);
    EXPECT_THAT(sent(), ElementsAre());

    chooseCategory(screen, 1);
    EXPECT_FLOAT_EQ(screen.widget<ui::LoadingBar>("loadingBar").percent(), 100);
    EXPECT_TRUE(shows(summary, "ui/chengjiuUI/greenBtn.png"));
    EXPECT_EQ(screen.widget<ui::Text>("btnName").string(), "领取");
    chooseCategory(screen, 0);
    tap(summary);
    EXPECT_THAT(sent(), ElementsAre()) << "the grey summary of the category shown";
    chooseCategory(screen, 1);
    tap(summary);
    EXPECT_THAT(sent(), ElementsAre("0165 200"));

    receive("0165 200");
    deliverEvents();
    EXPECT_TRUE(shows(summary, "ui/chengjiuUI/greyBtn.png"));
    EXPECT_EQ(screen.widget<ui::Text>("btnName").string(), "已领取");
    tap(summary);
    EXPECT_THAT(sent(), ElementsAre());
}

TEST_F(AchievementScreen, TheCountStandsJustAfterADescriptionWithAnIcon) {
    // The mason's line of the last category draws the stone's icon at a quarter of its size.
    receive(R"(0164 [{"id":511,"toReceive":true,"complete":{"a":0},"require":{"a":5}},
                     {"id":521,"toReceive":true,"complete":{"a":0},"require":{"a":5}}])");
    SuccessView& screen = open();
    screen.updateAchievementData(AchievementType::Exploring);
    Node& row = *screen.widget<ui::ListView>("listView").inner().children().at(1);
    ASSERT_EQ(title(screen, 1), "[石匠]");
    // The title is a PLabel and the description a RichLabel, so the type tells them apart; the
    // lambda gives null when no description is found.
    const auto* words = [&]() -> const RichLabel* {
        for (const Ref<Node>& child : row.children()) {
            if (const auto* label = dynamic_cast<const RichLabel*>(child.get())) {
                return label;
            }
        }
        return nullptr;
    }();
    ASSERT_NE(words, nullptr);
    // The end is measured from the pieces as drawn. A bounding box counts the scale, so an icon at
    // a quarter of its size adds only that width; the count follows 15 after it.
    float drawnEnd = 0;
    for (const Ref<Node>& piece : words->children()) {
        drawnEnd = std::max(drawnEnd, piece->boundingBox().maxX());
    }
    const ui::RichText& count = progress(screen, 1);
    EXPECT_NEAR(count.x(), words->x() + drawnEnd + 15, 1);
    EXPECT_LT(count.boundingBox().maxX(), row.childByName<Node>("btn")->boundingBox().x - 100)
        << "clear of the reward and the button";
}

TEST_F(AchievementScreen, ASmallCategoryFillsTheListAndTheGuideFindsItsFirstClaimUntilNoneIsListed) {
    receive(R"(0164 [{"id":211,"toReceive":true,"complete":{"a":5},"require":{"a":5}},
                     {"id":212,"toReceive":true,"complete":{"a":3},"require":{"a":50}}])");
    SuccessView& screen = open();
    tap(*screen.widget<ui::ScrollView>("btnScroll").inner().findDescendant("category1"));
    EXPECT_EQ(screen.currentType(), AchievementType::Workshops);
    auto& list = screen.widget<ui::ListView>("listView");
    EXPECT_EQ(list.innerSize(), list.size());
    ASSERT_FALSE(screen.claimButtons().empty());
    EXPECT_EQ(screen.getBtnByGuide(), screen.claimButtons().front()) << "the first row's claim button";

    // A category whose achievements are all claimed lists none, and the tutorial finds nothing to point at.
    receive("0165 211");
    receive("0165 212");
    deliverEvents();
    ASSERT_TRUE(screen.claimButtons().empty());
    EXPECT_EQ(screen.getBtnByGuide(), nullptr);
}

}  // namespace
}  // namespace kyv
