/*
 * Checks the list of places the player can walk to: the residents by id, then the home. Each test
 * sets up residents and homes first and opens the list afterwards, then reads names, icons,
 * positions and selection frames from the rows. A tap on a row moves the selection and leaves the
 * list open, while a tap on the background closes it.
 */
#include "views/townsfolk/FindWayView.h"

#include "actors/npc/Npc.h"
#include "actors/player/Player.h"
#include "core/MainGame.h"
#include "engine/ui/ScrollView.h"
#include "foundation/Tables.h"
#include "foundation/ui/UIViewMgr.h"
#include "tests/Classes/systems/Holdings.h"

namespace kyv {
namespace {

using testing::ElementsAre;

class NavigationList : public Holdings {
protected:
    NavigationList() : player_(make<Player>()) { Player::instance = player_; }
    // The body runs before player_ is released, so the global is cleared while the player still
    // exists.
    ~NavigationList() override { Player::instance = nullptr; }

    FindWayView& open() {
        auto& list = *views().showView<FindWayView>(UINAME::FindWay);
        waitForTouches();
        return list;
    }
    Node& rows() { return showing("Panel_scrollother"); }
    // Every row has to hold a child named "item", since the result is dereferenced unchecked.
    static FindWayItem& itemIn(const Ref<Node>& row) { return *row->childByName<FindWayItem>("item"); }
    std::vector<std::string> names() {
        std::vector<std::string> texts;
        for (const Ref<Node>& row : rows().children()) {
            texts.push_back(itemIn(row).widget<ui::Text>("Text_name").string());
        }
        return texts;
    }
    std::vector<bool> selections() {
        std::vector<bool> shown;
        for (const Ref<Node>& row : rows().children()) {
            shown.push_back(itemIn(row).widget("Image_select").isVisible());
        }
        return shown;
    }

private:
    Ref<Player> player_;
};

TEST_F(NavigationList, SevenResidentsAndTheHomeFillThreeRowsByIdWithTheHomeLast) {
    // Added out of order, so that the expected names show the sorting: 1, 2, 5, 6, 7, 9, 13.
    for (const int npcId : {13, 5, 1, 7, 2, 9, 6}) {
        game().addNewNpc(npcId);
    }
    // 22014 stands first here, yet the icon below is that of 22013: the view's own order of homes
    // decides, not the order of this list.
    homeBuildingList = {22014, 22013};
    const FindWayView& list = open();
    EXPECT_THAT(names(), ElementsAre("田婶", "老铁", "鲁师傅", "柳村长", "玄婆婆", "小禾", "周先生", "自宅"));
    EXPECT_EQ(showing<ui::ScrollView>("ScrollView_bg").innerSize().height, 500) << "the list keeps its own height";
    ASSERT_EQ(rows().children().size(), 8);
    // Three columns of 320 from the top of the content, each row hanging from its corner.
    const float top = showing<ui::ScrollView>("ScrollView_bg").innerSize().height;
    EXPECT_EQ(rows().children()[0]->position(), Vec2(0, top));
    // Index 5 is column 2 of row 1, so x is 2 * 320 and y is one row of 100 below the top.
    EXPECT_EQ(rows().children()[5]->position(), Vec2(640, top - 100));
    EXPECT_EQ(rows().children()[7]->position(), Vec2(320, top - 200)) << "the home is in the middle of the third row";
    EXPECT_EQ(rows().children()[7]->size(), Size(320, 100));

    const ui::Image& head = itemIn(rows().children()[2]).widget<ui::Image>("Image_head");
    EXPECT_EQ(head.frame()->name, "npc_avatar_5");
    EXPECT_FLOAT_EQ(head.scale().x, 0.3f);
    EXPECT_EQ(itemIn(rows().children()[7]).widget<ui::Image>("Image_head").frame()->name, "item_22013")
        << "the first of the three homes that the player has";
    EXPECT_EQ(list.selected(), -1);
    EXPECT_THAT(selections(), ElementsAre(false, false, false, false, false, false, false, false));
}

TEST_F(NavigationList, AChoiceMovesTheFrameAndTheListStaysOpenUntilTheBackgroundIsTapped) {
    game().addNewNpc(1);
    game().addNewNpc(2);
    // Emptied before the list opens, because the icon of the home is chosen then.
    homeBuildingList.clear();
    const FindWayView& list = open();
    EXPECT_EQ(itemIn(rows().children()[2]).widget<ui::Image>("Image_head").frame()->name, "item_22014")
        << "with no home of the three, the last stands for it";
    // The player has no home to walk to: every home is tried, and nothing comes of it.
    homeBuildingList = {50007, 22013};
    // Two residents come first, so row 2 is the home.
    tap(*rows().children()[2]);
    EXPECT_THAT(selections(), ElementsAre(false, false, true));
    tap(*rows().children()[0]);
    EXPECT_THAT(selections(), ElementsAre(true, false, false));
    EXPECT_EQ(list.selected(), 0);
    EXPECT_TRUE(views().isViewShow(UINAME::FindWay));

    tap(Vec2{30, 30});
    EXPECT_FALSE(views().isViewShow(UINAME::FindWay));
}

}  // namespace
}  // namespace kyv
