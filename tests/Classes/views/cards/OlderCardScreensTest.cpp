/*
 * Tests the older card screen and the view in which books are fed to a card. The fixture starts
 * from an emptied collection, plays card 1 and adds three more, all sharing one picture frame. The
 * card tests tap rows and read what the chosen card shows. The book tests fill the backpack, press
 * book cells for a measured time, and compare the messages sent with the books that are left.
 * Reading the sent messages also empties their record, so each check sees just what came after the
 * one before.
 */
#include <gmock/gmock.h>

#include "actors/player/Player.h"
#include "engine/core/Utf8.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ScrollView.h"
#include "foundation/Tables.h"
#include "tests/Classes/systems/Holdings.h"
#include "views/cards/CardUpgradeView.h"
#include "views/cards/CardView.h"
#include "views/common/CardFigure.h"

namespace kyv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class OlderCardScreens : public Holdings {
protected:
    static constexpr int kBook = 32001;
    static constexpr int kWithSkeleton = 1;
    /// The sample draws a skeleton for every card of its tables, and none for this one.
    static constexpr int kWithPicture = 11;

    OlderCardScreens() {
        // The member is declared further down, yet it already exists here, since members are
        // initialised before the constructor's body runs.
        Player::instance = player;
        cards().clear();
        // Card 11 goes in first although the screen is expected to show it last, so the expected
        // order cannot come from the order of adding.
        for (const int id : {kWithPicture, 4, 5}) {
            addCard(id);
        }
        playAs(kWithSkeleton);
        const Ref<SpriteFrame> some = frames::get("mainUI/selectFrame.png");
        for (const int id : {1, kWithPicture, 4, 5}) {
            cards().getById(id)->avatarFrame = "mainUI/selectFrame.png";
            // Registers the shared frame under each card's own picture name, so that a lookup by
            // that name finds one.
            frames::add(cardPicture(id), some);
        }
    }

    CardView& openCards() {
        views().showView(UINAME::Card);
        return view<CardView>(UINAME::Card);
    }
    CardUpgradeView& openBooks(CharacterCard& card) {
        auto* books = views().showView<CardUpgradeView>(UINAME::CardUpgrade);
        books->initData(&card);
        // Drops what was sent up to now, so that the tests see only the messages of feeding.
        sent();
        // A touch before the view takes them would prove nothing.
        waitForTouches();
        return *books;
    }
    Ref<Player> player = make<Player>();

    static std::vector<int> listed(const CardView& screen) {
        std::vector<int> ids;
        for (const CardHourseVo& row : screen.cells()) {
            ids.push_back(row.cardId);
        }
        return ids;
    }
    // Cells are the children of one panel, in the order of the books, and an index past the last
    // one throws.
    static ui::Image& bookCell(CardUpgradeView& books, int index) {
        return dynamic_cast<ui::Image&>(*books.widget<Node>("panel_parent").children().at(index));
    }
};

TEST_F(OlderCardScreens, TheCurrentCardComesFirstAndTheChosenOneShowsWhole) {
    CardView& screen = openCards();
    EXPECT_THAT(listed(screen), ElementsAre(kWithSkeleton, 4, 5, kWithPicture));
    EXPECT_EQ(screen.selectedCard()->id, kWithSkeleton);

    CharacterCard& top = *cards().getById(4);
    top.level = 60;
    top.skillLevel = CardView::kTopStage;
    top.fragments = 7;
    top.build = 321;
    // Row 0 is the card in play, so row 1 is card 4, the one changed above.
    tap(*screen.cells()[1].cell);
    EXPECT_EQ(screen.selectedCard(), &top);
    EXPECT_EQ(screen.widget<ui::Text>("text_level").string(), "60级");
    EXPECT_EQ(screen.widget<ui::Text>("text_build").string(), "321");
    EXPECT_FALSE(screen.widget<ui::Text>("text_exp").isVisible());
    EXPECT_EQ(screen.widget<ui::Text>("text_suipianNum").string(), "7/7");
    // A card without a house shows a dash for the house's name.
    EXPECT_EQ(screen.widget<ui::Text>("text_houseName").string(), "-");
    snapshot("card");
    for (int leaf = 1; leaf <= 4; ++leaf) {
        EXPECT_TRUE(screen.widget<Node>(fmt::format("yezi_{}", leaf)).isVisible());
    }
    // At the top class the class-up does nothing.
    tap(screen.widget<Node>("upjie_btn"));
    EXPECT_EQ(top.skillLevel, CardView::kTopStage);
}

TEST_F(OlderCardScreens, ASkeletonIsMadeOnceAPictureEachTime) {
    // The two conditions on which the test rests: one card has a skeleton and the other has only a
    // picture.
    ASSERT_TRUE(Skeleton::exists(cardSkeletonStem(kWithSkeleton)));
    ASSERT_FALSE(Skeleton::exists(cardSkeletonStem(kWithPicture)));
    CardView& screen = openCards();
    Node& pictures = screen.widget<Node>("Image_2");
    const auto count = [&](auto wanted) {
        return std::ranges::count_if(pictures.children(), [&](const Ref<Node>& child) { return wanted(*child); });
    };
    const auto isPicture = [](const Node& node) { return node.tag() == -20; };
    // Skeletons hang under the panel's first child, while pictures are children of the panel
    // itself with tag -20.
    const auto skeletons = [&] { return pictures.children().front()->children().size(); };
    const std::size_t first = skeletons();
    for (int round = 0; round < 2; ++round) {
        // Row 3 is card 11, shown as a picture, and row 0 is card 1, shown as a skeleton.
        screen.updateCardInfo(3);
        screen.updateCardInfo(0);
    }
    EXPECT_EQ(skeletons(), first);
    // Each of the two visits to card 11 added a picture. Both stay in the panel, but hidden, since
    // the skeleton card was chosen last.
    EXPECT_EQ(count(isPicture), 2);
    EXPECT_EQ(std::ranges::count_if(pictures.children(),
                                    [](const Ref<Node>& child) { return child->tag() == -20 && child->isVisible(); }),
              0);
}

TEST_F(OlderCardScreens, TheMainCharacterKeepsItsHomeAndTheLessonFindsAHomelessCard) {
    ASSERT_TRUE(std::ranges::find(mainChrList, kWithSkeleton) != mainChrList.end());
    CardView& screen = openCards();
    MsgMgr::getInstance();
    tap(screen.widget<Node>("panel_house"));
    EXPECT_THAT(takeToasts(), ElementsAre("无法更换自宅！"));
    EXPECT_TRUE(screen.isVisible());
    // No card has been given a house here, yet the lesson passes over row 0, the main character,
    // and points at row 1.
    EXPECT_EQ(screen.scrolltoQuickBagByItemType(), screen.cells()[1].cell);
}

TEST_F(OlderCardScreens, AnEmptyAccessorySlotOpensThePickerForTheChosenCard) {
    CardView& screen = openCards();
    tap(*screen.cells()[2].cell);
    tap(screen.widget<Node>("frame_baoju"));
    EXPECT_TRUE(views().isViewShow(UINAME::SlectAccessory));
}

TEST_F(OlderCardScreens, LineBreaksComeBeforeLatePunctuation) {
    struct Case {
        std::u32string text;
        std::u32string broken;
    };
    // A line takes eleven characters. If the twelfth is punctuation, the break goes before the
    // eleventh, so the mark never starts a line: eleven characters and a comma become ten, a
    // break, then the last character with its comma. Twelve ordinary characters are left alone.
    const std::vector<Case> cases{
        {U"一二三四五六七八九十一", U"一二三四五六七八九十一"},
        {U"一二三四五六七八九十一，", U"一二三四五六七八九十\n一，"},
        {U"一二三四五六七八九十一二", U"一二三四五六七八九十一二"},
        {U"一二三四五六七八九十一。三四五六七八九", U"一二三四五六七八九十\n一。三四五六七八九"},
    };
    for (const Case& each : cases) {
        // Compared as UTF-32, so that places in the text count characters and not bytes.
        EXPECT_EQ(utf8::decode(CardView::setStringPunctuation(utf8::encode(each.text))), each.broken);
    }
}

TEST_F(OlderCardScreens, ATapUsesABookAndAHoldOneASecond) {
    fill({{kBook, 9}});
    CharacterCard& fed = *cards().getById(4);
    CardUpgradeView& books = openBooks(fed);
    ASSERT_EQ(books.bookCount(), 1u);
    EXPECT_EQ(books.widget<ui::Text>("text_level").string(), "1级");

    tap(bookCell(books, 0));
    EXPECT_THAT(sent(), ElementsAre("0171 4,1"));
    hold(screenCenter(bookCell(books, 0)), 2.5f);
    // Two of the three fit the repeats after one and two seconds, and the third the release. A
    // press alone sends nothing, as the test of the replaced backpack shows.
    EXPECT_THAT(sent(), ElementsAre("0171 4,1", "0171 4,1", "0171 4,1"));
    // Nine books, less one for the tap and three for the hold.
    EXPECT_EQ(bag().at(0)->amount, 5);
    const auto* label = dynamic_cast<const ui::Text*>(books.widget<Node>("other_parent").children().front().get());
    EXPECT_EQ(label->string(), fmt::format("{}（5）", templateOf(kBook).name));
    snapshot("books");
}

TEST_F(OlderCardScreens, DraggingOffStopsTheRepeatAndTheLastBookEmptiesItsCell) {
    // Two stacks of a book that the town may use; a bigger one would be refused for the town's level.
    fill({{kBook, 1}, {kBook, 5}});
    CardUpgradeView& books = openBooks(*cards().getById(4));
    // The count is of stacks, not of single books: here one stack of 1 and one of 5.
    ASSERT_EQ(books.bookCount(), 2u);
    const Vec2 on = screenCenter(bookCell(books, 1));
    touchDown(on);
    // The finger leaves the cell before the first second is over, so neither the repeat nor the
    // later release may use a book.
    touchMove(on + Vec2{400, 0});
    runFor(2.5f);
    EXPECT_THAT(sent(), IsEmpty());
    touchUp(on + Vec2{400, 0});

    tap(bookCell(books, 0));
    EXPECT_THAT(sent(), ElementsAre("0171 4,1"));
    EXPECT_EQ(books.bookCount(), 1u);
    // The emptied stack's cell is gone and index 0 now means the other stack. The wait below is
    // longer than one repeat and proves that this stack is not used up in its place.
    EXPECT_EQ(books.heldIndex(), 0);
    runFor(1.5f);
    EXPECT_THAT(sent(), IsEmpty());
}

TEST_F(OlderCardScreens, AHeldBookIsLookedUpAgainWhenTheBackpackIsReplaced) {
    fill({{kBook, 9}});
    CardUpgradeView& books = openBooks(*cards().getById(4));
    const Vec2 on = screenCenter(bookCell(books, 0));
    touchDown(on);
    // The server sends the backpack again: the same books, in new stacks.
    fill({{kBook, 9}});
    runFor(1.2f);
    EXPECT_THAT(sent(), ElementsAre("0171 4,1"));
    // Nine less one: the book came from the new stack, not from the one that was there when the
    // finger went down.
    EXPECT_EQ(bag().at(0)->amount, 8);

    // Now the slot holds something else, and the held book is gone.
    fill({{kCarrot, 3}});
    // Long enough for the repeat due at two seconds, which now finds carrots in the slot and must
    // send nothing.
    runFor(1.2f);
    touchUp(on);
    EXPECT_THAT(sent(), IsEmpty());
    EXPECT_EQ(slots(), fmt::format("0:{}x3", kCarrot));
}

TEST_F(OlderCardScreens, BookRowsLieFromTheTopOfTheContent) {
    std::vector<ItemAmount> many(13, {kBook, 1});
    fill(many, 20);
    CardUpgradeView& books = openBooks(*cards().getById(4));
    const float top = books.widget<ui::ScrollView>("scroll").innerSize().height;
    // Thirteen books in rows of three make five rows. Each takes 175, less 15 after the last: 875
    // - 15 = 860.
    EXPECT_FLOAT_EQ(top, 5 * 175 - 15);
    EXPECT_FLOAT_EQ(bookCell(books, 3).y(), top - 175);
    // Index 12 starts the fifth row, four rows below the first: 860 - 700 = 160.
    EXPECT_FLOAT_EQ(bookCell(books, 12).y(), top - 4 * 175);
    EXPECT_FLOAT_EQ(bookCell(books, 4).x(), 161);
    snapshot("rows");
}

}  // namespace
}  // namespace kyv
