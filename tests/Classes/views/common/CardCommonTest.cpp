/*
 * Checks what two shared drawing helpers leave on plain nodes, without opening a view.
 * showCardLevel writes the level line and the bar from a card and a global table, which the first
 * test replaces and puts back. addCardFigure hangs a skeleton or a picture under a parent, chosen
 * by what the loaded sample offers for the card.
 */
#include "engine/scene/Sprite.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "systems/cards/CharacterCard.h"
#include "tests/support/game/ModelTest.h"
#include "views/common/CardFigure.h"
#include "views/common/CardLevel.h"

namespace kyv {
namespace {

class CardCommon : public test::ModelTest {
protected:
    CardCommon() { loadSampleData(); }
};

TEST_F(CardCommon, TheLevelLineShowsTheWayToTheNextLevelBelowTheTop) {
    // The table is global and shared with other tests, so its contents are kept for the end of
    // this one.
    const std::vector<int> kept = characterlevelSplit;
    characterlevelSplit = {10, 20, 30};
    struct Case {
        int level;
        int exp;
        bool expShown;
        std::string expText;
        float percent;
    };
    // Level n reads entry n - 1, so level 2 needs 20. With 25 points the text still says 25/20
    // while the bar stops at 100. Level 4 has no entry in the short table and is drawn like the
    // top level: no points and a full bar.
    const std::vector<Case> cases{
        {1, 5, true, "5/10", 50},
        {2, 20, true, "20/20", 100},
        {2, 25, true, "25/20", 100},
        {3, 0, true, "0/30", 0},
        {4, 7, false, "", 100},
        {kTopCardLevel, 3, false, "", 100},
        {kTopCardLevel + 5, 3, false, "", 100},
    };
    for (const Case& c : cases) {
        CharacterCard card;
        card.level = c.level;
        card.exp = c.exp;
        ui::Text level;
        ui::Text exp;
        ui::LoadingBar bar({}, 0);
        showCardLevel(card, &level, exp, bar);
        EXPECT_EQ(level.string(), fmt::format("{}级", c.level));
        EXPECT_EQ(exp.isVisible(), c.expShown) << c.level;
        if (c.expShown) {
            EXPECT_EQ(exp.string(), c.expText);
        }
        EXPECT_FLOAT_EQ(bar.percent(), c.percent) << c.level << " " << c.exp;
    }
    // The checks above are EXPECTs, so this line is reached even after one fails. An ASSERT in the
    // loop could leave the short table to later tests.
    characterlevelSplit = kept;
}

TEST_F(CardCommon, ACardWithoutASkeletonStandsAsItsPicture) {
    ASSERT_TRUE(Skeleton::exists(cardSkeletonStem(1)));
    // The sample draws a skeleton for every card of its tables, and none for this one.
    const int without = 11;
    ASSERT_FALSE(Skeleton::exists(cardSkeletonStem(without)));
    const Ref<SpriteFrame> some = frames::get("mainUI/selectFrame.png");
    // Card 1 now has a picture as well as a skeleton, so the first check below shows that the
    // skeleton is preferred.
    frames::add(cardPicture(1), some);
    // A frame object of its own, although it shares the texture, so that comparing frames tells
    // the two cards apart.
    frames::add(cardPicture(without), make<SpriteFrame>(some->texture, Rect{0, 0, 8, 8}));
    const Ref<Node> parent = make<Node>();
    const CardFigurePlace place{.skeletonAt = {10, 20}, .pictureAt = {-50, 105}, .pictureScale = 0.7f};

    Node& skeleton = addCardFigure(*parent, 1, place);
    ASSERT_TRUE(dynamic_cast<Skeleton*>(&skeleton));
    EXPECT_EQ(skeleton.position(), Vec2(10, 20));
    EXPECT_EQ(dynamic_cast<Skeleton&>(skeleton).animation(), "idle");

    auto* picture = dynamic_cast<Sprite*>(&addCardFigure(*parent, without, place));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->position(), Vec2(-50, 105));
    EXPECT_FLOAT_EQ(picture->scale().x, 0.7f);
    EXPECT_EQ(picture->frame(), frames::find(cardPicture(without)).get());

    // This card has neither skeleton nor picture. The fallback lends its picture only: card 1 has
    // a skeleton, yet a Sprite is made.
    const int unknown = 999;
    auto* stand_in = dynamic_cast<Sprite*>(&addCardFigure(*parent, unknown, {.fallbackCard = 1}));
    ASSERT_TRUE(stand_in);
    EXPECT_EQ(stand_in->frame(), frames::find(cardPicture(1)).get());
}

}  // namespace
}  // namespace kyv
