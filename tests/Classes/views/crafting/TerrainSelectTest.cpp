/*
 * Opens the placement picker for one kind of terrain or object and checks which cells it lists,
 * how they are laid out and what a tap reports. The backpack filled by a test and the map set by
 * standOn() decide the outcome. A tap on a cell either ends in a toast with the picker left open,
 * or closes it and sends the choice through UPDATE_TERRAIN_SELECT_ID.
 */
#include "views/crafting/TerrainSelectView.h"

#include "engine/render/SpriteFrame.h"
#include "engine/ui/ScrollView.h"
#include "foundation/Tables.h"
#include "foundation/ui/UIViewMgr.h"
#include "tests/Classes/systems/Holdings.h"

namespace kyv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class PlacementPicker : public Holdings {
protected:
    static constexpr int kScarecrow = 26001;
    static constexpr int kBed = 36001;
    static constexpr int kDugPeach = 60001;

    // The HUD that opens the picker has loaded its sheet.
    PlacementPicker() { frames::loadSheet("plist/mainUI.plist"); }

    void frame(float dt) override {
        Holdings::frame(dt);
        deliverEvents();
    }

    TerrainSelectView& open(int kind) {
        auto& picker = *views().showView<TerrainSelectView>(UINAME::TerrainSelect);
        picker.setData(kind);
        waitForTouches();
        return picker;
    }
    void standOn(int mapId) { game().currentMap = &addMap(mapId, 10, 10); }

    ui::ScrollView& list() { return showing<ui::ScrollView>("ScrollView_bg"); }
    Node& cells() { return showing("Panel_scrollother"); }
    static TerrainSelecttem& itemIn(const Ref<Node>& cell) {
        return dynamic_cast<TerrainSelecttem&>(*cell->children().at(0));
    }
    static ui::Text& textIn(const Ref<Node>& cell, std::string_view name) {
        return itemIn(cell).widget<ui::Text>(name);
    }
    std::vector<std::string> names() {
        std::vector<std::string> texts;
        for (const Ref<Node>& cell : cells().children()) {
            texts.push_back(textIn(cell, "Text_name").string());
        }
        return texts;
    }
    bool picking() { return views().isViewShow(UINAME::TerrainSelect); }
    // The event carries kind and index packed into one int, so the expected values are packed by
    // the same code.
    static int choice(TerrainSelectData::Kind kind, int index) { return TerrainSelectData{kind, index}.toNumber(); }
};

TEST_F(PlacementPicker, GroundListsTheFiveKindsWhateverTheBackpackHolds) {
    fill({{kScarecrow, 3}, {kBed, 1}});
    open(static_cast<int>(TerrainSelectData::Kind::Ground));
    EXPECT_EQ(showing<ui::Text>("Text_title").string(), "地板");
    EXPECT_THAT(names(), ElementsAre("草地", "泥地", "沙地", "河水", "海水"));
    for (const Ref<Node>& cell : cells().children()) {
        // Ground does not come out of the backpack, so its cells show no amount.
        EXPECT_FALSE(textIn(cell, "Text_num").isVisible());
    }
    EXPECT_EQ(showing("Panel_scrollImgitem").children().size(), 5);
}

TEST_F(PlacementPicker, CellsFillRowsOfSevenAndTheListGrowsPastItsHeight) {
    std::vector<ItemAmount> stacks(22, ItemAmount{kScarecrow, 2});
    fill(stacks, 40);
    open(static_cast<int>(TerrainSelectData::Kind::Outdoor));
    EXPECT_EQ(showing<ui::Text>("Text_title").string(), "室外");
    ASSERT_EQ(cells().children().size(), 22);
    // Four rows of 180 are more than the list's 540.
    EXPECT_EQ(list().innerSize().height, 720);
    // Cell 8 is row 1, column 1, counted from zero: x is 155 and y is 720 - 180 = 540. Cell 21
    // opens row 3 at y 180. Heights are measured from the bottom, so y falls from row to row.
    EXPECT_EQ(cells().children()[8]->position(), Vec2(155, 720 - 180));
    EXPECT_EQ(cells().children()[21]->position(), Vec2(0, 720 - 3 * 180));
    EXPECT_EQ(textIn(cells().children()[0], "Text_num").string(), "2");
    // Backgrounds are placed by their centre, half a cell of 155 by 180 in from the cell's own
    // position.
    EXPECT_EQ(showing("Panel_scrollImgbg").children()[8]->position(), Vec2(155 + 77.5f, 720 - 180 - 90));

    fill({{kScarecrow, 1}, {kBed, 1}, {kDugPeach, 1}});
    open(static_cast<int>(TerrainSelectData::Kind::Plant));
    EXPECT_EQ(list().innerSize().height, 540);
    EXPECT_THAT(names(), ElementsAre("带土的桃树"));
    open(static_cast<int>(TerrainSelectData::Kind::Outdoor));
    // The dug peach is listed under both Plant and Outdoor, the bed under neither.
    EXPECT_THAT(names(), ElementsAre("稻草人", "带土的桃树"));
}

TEST_F(PlacementPicker, AnIndoorPieceIsRefusedOutdoorsAndTheChoiceGoesToTheHud) {
    std::vector<int>& chosen = listen(GameCustomEvent::UPDATE_TERRAIN_SELECT_ID);
    fill({{kScarecrow, 1}, {0, 0}, {kBed, 1}});
    standOn(kHomeFarmMapId);
    open(static_cast<int>(TerrainSelectData::Kind::Indoor));
    tap(*cells().children()[0]);
    EXPECT_THAT(takeToasts(), ElementsAre("在室外不能使用室内建筑。"));
    EXPECT_TRUE(picking());
    EXPECT_THAT(chosen, IsEmpty());

    standOn(120);
    // The refusal left the picker open, and the map is looked at when a cell is tapped, so the
    // same cell goes through without reopening.
    tap(*cells().children()[0]);
    EXPECT_FALSE(picking());
    // The index is the place in the backpack, not in the list: scarecrow 0, empty stack 1, bed 2,
    // although the bed's cell is the first one shown.
    EXPECT_THAT(chosen, ElementsAre(choice(TerrainSelectData::Kind::Indoor, 2)));

    open(static_cast<int>(TerrainSelectData::Kind::Ground));
    tap(*cells().children()[3]);
    EXPECT_EQ(chosen.back(), choice(TerrainSelectData::Kind::Ground, 3));
    standOn(kHomeFarmMapId);
    open(static_cast<int>(TerrainSelectData::Kind::Outdoor));
    tap(*cells().children()[0]);
    EXPECT_EQ(chosen.back(), choice(TerrainSelectData::Kind::Outdoor, 0));
    EXPECT_THAT(takeToasts(), IsEmpty());
}

TEST_F(PlacementPicker, AnUnknownKindListsNothingAndTheMaskCloses) {
    fill({{kScarecrow, 1}});
    open(7);
    EXPECT_THAT(cells().children(), IsEmpty());
    tap(Vec2{40, 40});
    EXPECT_FALSE(picking());
}

}  // namespace
}  // namespace kyv
