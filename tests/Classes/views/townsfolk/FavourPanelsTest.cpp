/*
 * Checks two panels about how the townsfolk regard the player: one marks five stages of favour,
 * the other enlarges one of a row of level icons. Each case shows the view, calls initData and
 * reads frames, labels or scales from the widgets, then closes the view before the next case.
 */
#include "actors/npc/Npc.h"
#include "core/MainGame.h"
#include "foundation/labels/PLabel.h"
#include "foundation/ui/UIViewMgr.h"
#include "tests/Classes/systems/Holdings.h"
#include "views/townsfolk/FriendShowView.h"
#include "views/townsfolk/NpcApproveView.h"

namespace kyv {
namespace {

using testing::ElementsAre;

class FavourPanels : public Holdings {
protected:
    // Stages are told apart by the name of their frame, so the sheet with those frames is loaded
    // before any view is shown.
    FavourPanels() { frames::loadSheet("plist/newTalkToNpc.plist"); }

    FriendShowView& showFriendship(int favor) {
        // The favour is set before initData, which marks the stages from it.
        game().addNewNpc(1)->favor = favor;
        auto& show = *views().showView<FriendShowView>(UINAME::FriendShow);
        show.initData(1);
        waitForTouches();
        return show;
    }
    /// For each stage, whether it is shown as reached.
    static std::vector<bool> reached(FriendShowView& show) {
        std::vector<bool> marks;
        for (int points = 100; points <= 500; points += 100) {
            marks.push_back(show.widget<ui::Image>(fmt::format("bg_{}", points)).frame()->name ==
                            "ui/newTalktoNpc/friend_yes.png");
        }
        return marks;
    }
    static std::vector<std::string> labels(FriendShowView& show, int points) {
        std::vector<std::string> texts;
        for (const Ref<Node>& child : show.widget(fmt::format("bg_{}", points)).children()) {
            if (const auto* label = dynamic_cast<const PLabel*>(child.get())) {
                texts.push_back(label->getString());
            }
        }
        return texts;
    }
};

TEST_F(FavourPanels, TheFriendshipShowMarksTheStagesThatTheFavourHasReached) {
    // The values sit around the limits: 99 misses the first stage, 250 passes two, 499 misses the
    // last, 500 reaches it, and 800 adds nothing beyond the fifth.
    const std::pair<int, std::vector<bool>> cases[] = {
        {0, {false, false, false, false, false}}, {99, {false, false, false, false, false}},
        {250, {true, true, false, false, false}}, {499, {true, true, true, true, false}},
        {500, {true, true, true, true, true}},    {800, {true, true, true, true, true}},
    };
    for (const auto& [favor, marks] : cases) {
        SCOPED_TRACE(favor);
        FriendShowView& show = showFriendship(favor);
        EXPECT_EQ(reached(show), marks);
        // The button of the second stage takes touches from 200 on, so of these cases 0 and 99
        // leave it off.
        EXPECT_EQ(show.widget("play_200").isTouchEnabled(), favor >= 200);
        views().hideView(UINAME::FriendShow);
    }
    FriendShowView& show = showFriendship(0);
    EXPECT_THAT(labels(show, 100), ElementsAre("初识", "100"));
    EXPECT_THAT(labels(show, 500), ElementsAre("知交", "500"));
    // A point near the corner hits the background, which closes the panel.
    tap(Vec2{30, 30});
    EXPECT_FALSE(views().isViewShow(UINAME::FriendShow));
}

TEST_F(FavourPanels, TheFriendshipShowOfNoNpcClosesAtOnce) {
    // There is no NPC 0, so initData closes the view itself, with no frame run in between.
    views().showView<FriendShowView>(UINAME::FriendShow)->initData(0);
    EXPECT_FALSE(views().isViewShow(UINAME::FriendShow));
}

TEST_F(FavourPanels, TheLevelsEnlargeTheCurrentOneAndTheLastForAnyOther) {
    // Levels count from 0 and icons from 1, so level 4 enlarges icon 5. Levels outside 0 to 9,
    // here 12 and -1, fall back to icon 10.
    for (const auto& [level, icon] : {std::pair{0, 1}, {4, 5}, {9, 10}, {12, 10}, {-1, 10}}) {
        SCOPED_TRACE(level);
        auto& levels = *views().showView<NpcApproveView>(UINAME::NpcApprove);
        levels.initData(level);
        for (int each = 1; each <= NpcApproveView::kLevels; ++each) {
            EXPECT_FLOAT_EQ(levels.widget(std::to_string(each)).scale().x, each == icon ? 1.3f : 1);
        }
        waitForTouches();
        tap(Vec2{30, 30});
        EXPECT_FALSE(views().isViewShow(UINAME::NpcApprove));
    }
}

}  // namespace
}  // namespace kyv
