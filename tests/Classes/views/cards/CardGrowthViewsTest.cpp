/*
 * Checks the screens on which a card grows: the hub that lists the cards, the class-up view and
 * the view that feeds books. The tests set levels, classes and fragments on the cards directly,
 * open a view, and compare its labels and the frames it sends. Replies go in through receive, so
 * the path from a server frame to an open view is covered too.
 */
#include <gmock/gmock.h>

#include "actors/player/Player.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "tests/Classes/systems/Holdings.h"
#include "views/cards/CardAvatarNode.h"
#include "views/cards/CardUpClass.h"
#include "views/cards/NewCardUpgradeView.h"
#include "views/cards/NewCardView.h"

namespace kyv {
namespace {

using testing::ElementsAre;

class CardGrowthViews : public Holdings {
protected:
    // The view needs initData after it is shown. The tests add and change their cards before
    // calling this.
    NewCardView& openHub() {
        views().showView(UINAME::NewCard);
        NewCardView& hub = view<NewCardView>(UINAME::NewCard);
        hub.initData();
        return hub;
    }
};

TEST_F(CardGrowthViews, GradesAndTheNextSkillText) {
    // Each bound is tried from both sides: 1000 to 1999 is grade 1, 2000 to 2499 is grade 2, and
    // 999 and 2500 both give 0. Only the first pair names its type; the list's element type is
    // deduced from it.
    for (const auto& [maximum, grade] : {std::pair{999, 0}, {1000, 1}, {1999, 1}, {2000, 2}, {2499, 2}, {2500, 0}}) {
        EXPECT_EQ(NewCardView::checkMaxNumber(maximum), grade) << maximum;
    }
    using Segments = std::vector<std::string>;
    // Text and percentages alternate, with text at the even places. The text after the last
    // percentage is kept even when empty, so that order holds to the end. A percent sign with no
    // digit before it is dropped together with the text leading up to it.
    EXPECT_EQ(CardUpClass::cutIntoSegments("提高10%，再加5%。"), (Segments{"提高", "10%", "，再加", "5%", "。"}));
    EXPECT_EQ(CardUpClass::cutIntoSegments("没有数字"), (Segments{"没有数字"}));
    EXPECT_EQ(CardUpClass::cutIntoSegments("无数%后12%"), (Segments{"后", "12%", ""}))
        << "a piece without a digit goes with its text";
    EXPECT_EQ(NewCardView::stageName(4), "四阶");
    EXPECT_EQ(NewCardView::stageName(5), "");
}

TEST_F(CardGrowthViews, TheHubListsByLevelAndShowsTheSelectedCard) {
    // Sorted by level, the hub starts with card 5 (30), then 4 and 6 (both 12), then 3 (5), 8 and
    // 7. The order of the two equals is left open, so only places 0 and 3 are checked.
    for (const auto& [id, level] : {std::pair{3, 5}, {4, 12}, {5, 30}, {6, 12}, {7, 1}, {8, 2}}) {
        addCard(id).level = level;
    }
    CharacterCard& top = *cards().getById(5);
    top.favour = 730;
    top.skillLevel = 2;
    top.fragments = 7;
    NewCardView& hub = openHub();
    EXPECT_EQ(hub.cardIds().front(), 5);
    EXPECT_EQ(hub.cardIds()[3], 3);
    // One row for each of the six cards and five gaps: 846 + 50 = 896.
    EXPECT_EQ(hub.widget<ui::ScrollView>("avatarScroll").innerSize().height, 6 * 141 + 5 * 10);
    EXPECT_EQ(textOf("favorT"), "500");
    EXPECT_EQ(textOf("stageT"), "二阶");
    EXPECT_EQ(textOf("fragmentT"), "7/25") << "the second entry for its rarity";
    EXPECT_EQ(textOf("levelT"), "30级");

    // The arrows wrap around: left from the first card goes to the last, and right from there
    // returns to the first.
    tap("arrowLeft");
    EXPECT_EQ(hub.currentCard()->id, hub.cardIds().back());
    tap("arrowRight");
    EXPECT_EQ(hub.currentCard()->id, 5);
}

TEST_F(CardGrowthViews, TheTopClassSendsNothingAndOpensNothing) {
    CharacterCard& card = addCard(3);
    card.skillLevel = 4;
    card.fragments = 99;
    openHub();
    EXPECT_EQ(textOf("fragmentT"), "99/99");
    tap("upClassBtn");
    EXPECT_FALSE(isOpen(UINAME::CardUpClass));

    // Opened past the hub, so the view's own refusal is tested as well.
    CardUpClass& upClass = *views().showView<CardUpClass>(UINAME::CardUpClass);
    upClass.setData(card);
    EXPECT_FALSE(upClass.canUpgrade());
    // Both the hub and this view have an "upClassBtn", so the button is taken from the view itself
    // and not looked up by name.
    tap(upClass.widget("upClassBtn"));
    EXPECT_THAT(sent(), ElementsAre());

    card.skillLevel = 2;
    // Ten fragments are enough for this card, while card 5 in the hub test needs 25 at the same
    // class, as the cost depends on rarity.
    card.fragments = 10;
    upClass.setData(card);
    ASSERT_TRUE(upClass.canUpgrade());
    tap(upClass.widget("upClassBtn"));
    EXPECT_THAT(sent(), ElementsAre("0168 3"));

    // The reply that raises it to the top class redraws the open view grey, with no next class to describe.
    card.skillLevel = 3;
    card.fragments = 99;
    upClass.setData(card);
    ASSERT_TRUE(upClass.canUpgrade());
    receive(R"(0070 {"id": 3, "fragmentCount": 99, "skill": {"level": 4}})");
    EXPECT_FALSE(upClass.canUpgrade());
    EXPECT_EQ(textOf("fragmentT"), "99/99");
    EXPECT_EQ(dynamic_cast<ui::RichText&>(*upClass.childByTag(2)).string(), "");
    tap(upClass.widget("upClassBtn"));
    EXPECT_THAT(sent(), ElementsAre());
}

TEST_F(CardGrowthViews, AClassUpThatIsNoChildOfTheManagerLeavesItsParent) {
    CharacterCard& card = addCard(3);
    const Ref<Node> olderScreen = make<Node>();
    // This Ref keeps the view alive once it has left its parent, so that parent() can still be
    // asked.
    Ref<CardUpClass> child = CardUpClass::create();
    olderScreen->addChild(child);
    scene().addChild(olderScreen);
    child->setData(card);
    tap(Vec2{40, 40});
    EXPECT_EQ(child->parent(), nullptr);
    scene().removeChild(olderScreen);
}

TEST_F(CardGrowthViews, AClassReplyOutsideOneToFourChangesNothing) {
    CharacterCard& card = addCard(3);
    for (const int stage : {0, 5}) {
        expectLog("0070");
        receive(fmt::format(R"(0070 {{"id": 3, "fragmentCount": 1, "skill": {{"level": {}}}}})", stage));
        EXPECT_EQ(card.skillLevel, 1) << stage;
        // The fragment count in the reply is valid, yet it is not taken over either: a bad level
        // refuses the whole frame.
        EXPECT_EQ(card.fragments, 0) << stage;
    }
}

TEST_F(CardGrowthViews, ABookUsedUpStopsTheHoldAndAGoneStackUsesNothing) {
    const Ref<Player> player = make<Player>();
    Player::instance = player;
    characterlevelSplit = {100, 200};
    // Two stacks of one book: the first is used up during the hold while the other remains, and
    // the node shows their sum.
    fill({{32001, 1}, {32001, 1}});
    CharacterCard& card = addCard(3);
    NewCardUpgradeView& upgrade = *views().showView<NewCardUpgradeView>(UINAME::NewCardUpgrade);
    upgrade.initData(card);
    BookNode& book = *upgrade.books().front();
    EXPECT_EQ(book.shownAmount, 2);
    const Vec2 at = screenCenter(book.widget("frame"));
    waitForTouches();
    touchDown(at);
    runFor(1.2f);
    EXPECT_EQ(Backpack::instance->getItemAmountByItemId(32001), 1) << "one each second while it is held";
    fill({});
    touchUp(at);
    // The 50 comes from the one book used during the hold; a use on release would have added to
    // it.
    EXPECT_EQ(card.exp, 50) << "the stack went with the backpack, so the release uses nothing";
    tap(Vec2{40, 40});
    EXPECT_FALSE(isOpen(UINAME::NewCardUpgrade)) << "without the card hub to refresh it only closes";
    // The table is shared by the whole program, so it must not stay filled for the tests that
    // follow.
    characterlevelSplit.clear();
}

}  // namespace
}  // namespace kyv
