/*
 * Checks the crafting panels at two levels. Plain functions that choose a layout, place a tooltip
 * or name an attribute are compared with tables of expected values. The panels themselves are
 * opened over a small set of recipes and driven by taps, direct calls and posted events. They read
 * the shared CraftManager and game state, so a test that changes copper, town level or a made
 * count directly must then make the panel look again, by a tap, a new choice or a step. The last
 * suite repeats one test in two window sizes.
 */
#include <functional>

#include "engine/render/SpriteFrame.h"
#include "engine/scene/Stage.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ScrollView.h"
#include "systems/crafting/CraftManager.h"
#include "tests/Classes/systems/Holdings.h"
#include "views/crafting/BuildMateView.h"
#include "views/crafting/BuildingFoodView.h"
#include "views/crafting/CraftPanel.h"
#include "views/crafting/MakingNumView.h"
#include "views/crafting/SelectCraftView.h"
#include "views/crafting/WorkingTableView.h"
#include "views/guides/GuideSystemController.h"

namespace kyv {
namespace {

TEST(CraftPanelLayouts, ABuildingsKindChoosesItsSkeletonAndItsGridOfMaterials) {
    struct Case {
        int buildingId;
        std::string_view step;
        int animation;
        Vec2 animationAt;
        int columns;
        Vec2 origin;
        bool restsStopped;
        std::string_view backdrop;
    };
    // Several buildings share a skeleton step without sharing the animation: 36054 and 36462 both
    // use initUI_36325 but play their own, while 22070 and 22105 both play 22062. In this table
    // only the 22xxx buildings rest stopped, and only 36146 has a backdrop and an origin of 1144
    // instead of 1140.
    for (const Case& expected : {
             Case{36002, "initUI_36002", 36002, {1310, 372}, 3, {1140, 435}, false, ""},
             Case{36003, "initUI_36003", 36003, {1310, 372}, 3, {1140, 435}, false, ""},
             Case{36054, "initUI_36325", 36054, {1310, 372}, 3, {1140, 435}, false, ""},
             Case{36462, "initUI_36325", 36462, {1310, 372}, 3, {1140, 435}, false, ""},
             Case{36005, "initUI_ZhiBuJi", 36005, {1310, 252}, 5, {1110, 510}, false, ""},
             Case{36457, "initUI_ZhiBuJi", 36457, {1310, 252}, 5, {1110, 510}, false, ""},
             Case{36129, "initUI_36129", 36129, {1310, 372}, 3, {1140, 435}, false, ""},
             Case{36146, "initUI_36146", 36146, {1310, 372}, 3, {1144, 435}, false, "ui/niantulu/36146_bg2.png"},
             Case{22009, "initUI_MoFang", 22009, {1310, 252}, 5, {1110, 510}, true, ""},
             Case{22107, "initUI_MoFang", 22107, {1310, 252}, 5, {1110, 510}, true, ""},
             Case{22070, "initUI_MoFang", 22062, {1310, 252}, 5, {1110, 510}, true, ""},
             Case{22105, "initUI_MoFang", 22062, {1310, 252}, 5, {1110, 510}, true, ""},
         }) {
        SCOPED_TRACE(expected.buildingId);
        const FoodLayout layout = foodLayout(expected.buildingId);
        EXPECT_EQ(layout.step, expected.step);
        EXPECT_EQ(layout.animationId, expected.animation);
        EXPECT_EQ(layout.animationAt, expected.animationAt);
        EXPECT_EQ(layout.materialColumns, expected.columns);
        EXPECT_EQ(layout.materialOrigin, expected.origin);
        EXPECT_EQ(layout.restsStopped, expected.restsStopped);
        EXPECT_EQ(layout.backdrop, expected.backdrop);
    }
}

TEST(CraftPanelLayouts, ABlueprintTooltipOpensAwayFromTheEdgeThatItsCellIsNear) {
    // The band slides from the first argument down to 700 as the third goes from 0 to 100: for
    // 1090 at 50 it is 1090 - 390 * 0.5 = 895. A height of 436, less than the 630 beside it, gives
    // 700 whatever the share. Infinity counts like 0 and NaN like 100, so neither reaches the
    // result.
    EXPECT_EQ(tooltipBand(436, 630, 50), 700);
    EXPECT_EQ(tooltipBand(1090, 630, 0), 1090);
    EXPECT_EQ(tooltipBand(1090, 630, 100), 700);
    EXPECT_EQ(tooltipBand(1090, 630, 50), 895);
    EXPECT_EQ(tooltipBand(1090, 630, std::numeric_limits<float>::infinity()), 1090);
    EXPECT_EQ(tooltipBand(1090, 630, std::numeric_limits<float>::quiet_NaN()), 700);

    struct Case {
        Vec2 cell;
        float band;
        bool scrolls;
        Vec2 at;
        std::string frame;
        Vec2 contentMove;
    };
    // Four placements occur, as offsets from the cell: (200, 0) to the right, (-250, 0) to the
    // left, (100, -100) below right and (-300, -100) below left. Each has its own frame, with an
    // empty name for the plain right one. The cell at 816 under band 900 shows what scrolling
    // changes: it is lowered to 716 when the list scrolls and stays at 816 when it does not.
    for (const auto& [cell, band, scrolls, at, frame, contentMove] : {
             Case{{752, 700}, 700, false, {452, 600}, "common/fram_common_tips_4.png", {0, -8}},
             Case{{188, 700}, 700, false, {288, 600}, "common/fram_common_tips_3.png", {8, -8}},
             Case{{188, 816}, 900, true, {288, 716}, "common/fram_common_tips_3.png", {8, -8}},
             Case{{752, 816}, 900, true, {852, 716}, "common/fram_common_tips_3.png", {8, -8}},
             Case{{188, 816}, 900, false, {388, 816}, "", {}},
             Case{{752, 482}, 700, false, {502, 482}, "common/fram_common_tips_2.png", {}},
             Case{{564, 482}, 900, true, {314, 482}, "common/fram_common_tips_2.png", {}},
             Case{{376, 482}, 700, false, {576, 482}, "", {}},
         }) {
        SCOPED_TRACE(testing::Message() << cell << " under " << band);
        const TooltipPlace place = placeTooltip(cell, band, scrolls);
        EXPECT_EQ(place.at, at);
        EXPECT_EQ(place.frame, frame);
        EXPECT_EQ(place.contentMove, contentMove);
    }
}

TEST(CraftPanelLayouts, TheAttributeTitleFollowsTheProductsRange) {
    // The title depends on the id's range, so both 23001 and 26999 are tried. Ids outside the
    // known ranges give an empty title rather than an error.
    for (const auto& [itemId, title] : std::vector<std::pair<int, std::string>>{{14001, "体力"},
                                                                                {23001, "美观度"},
                                                                                {26999, "美观度"},
                                                                                {37001, "美观度"},
                                                                                {55002, "美观度"},
                                                                                {35001, "格子"},
                                                                                {12001, ""},
                                                                                {39000, ""}}) {
        EXPECT_EQ(getStringTilit(itemId), title) << itemId;
    }
    // A second argument replaces the default title for the same item; the bench shows this longer
    // wording for the chest.
    EXPECT_EQ(getStringTilit(35001, "箱子格子"), "箱子格子");
}

/// The kitchen's and the bench's panels over recipes of their own.
class CraftPanels : public Holdings {
protected:
    static constexpr int kKitchen = 22009;
    static constexpr int kSandwich = 990;
    static constexpr int kPie = 991;
    static constexpr int kShelf = 992;
    static constexpr int kChest = 993;
    static constexpr int kLamp = 994;

    // The recipes differ in what they exercise. The sandwich yields three items per craft, the pie
    // needs a blueprint, the shelf has a limit by town level, the chest takes no time, and the
    // lamp sits under another tab. In "1:2,5:4" a town level from 1 allows 2 and one from 5 allows
    // 4, so the level 3 set here allows 2.
    CraftPanels() {
        crafts().loadJson(Json::parse(R"([
            {"id": 990, "type": 8, "require_id": [22009], "output": {"itemId": 14003, "amount": 3},
             "recipe": "12001:2,12002:1", "money": 1, "time": 90000},
            {"id": 991, "type": 8, "require_id": [22009], "output": {"itemId": 14004, "amount": 1},
             "recipe": "12001:1", "time": 60000, "blueprintItemId": 48001},
            {"id": 992, "type": 1, "subtype": 2, "output": {"itemId": 36004, "amount": 1}, "recipe": "12002:1",
             "money": 30, "time": 60000, "amountLimitList": "1:2,5:4"},
            {"id": 993, "type": 1, "subtype": 2, "output": {"itemId": 35001, "amount": 1}, "recipe": "12001:2",
             "time": 0},
            {"id": 994, "type": 2, "subtype": 3, "output": {"itemId": 26002, "amount": 1}, "recipe": "12002:1",
             "time": 60000}])"));
        // The pie is left out on purpose of this list: it stays locked for the tests of blueprints
        // and refusals.
        for (const int recipe : {kSandwich, kShelf, kChest, kLamp}) {
            crafts().unlockRecipe(recipe);
        }
        game().money = 100;
        game().townLevel = 3;
        fill({{kWood, 10}, {kStone, 4}});
        playAs(1);
    }

    // Posted events are handled within the frame, so one step() after postEvent() is enough to see
    // their effect.
    void frame(float dt) override {
        Holdings::frame(dt);
        deliverEvents();
    }

    static CraftManager& crafts() { return *CraftManager::instance; }

    BuildingFoodView& openKitchen(Building& kitchen) {
        auto& panel = *views().showView<BuildingFoodView>(UINAME::BuildingFood);
        panel.initUI(&kitchen, true);
        waitForTouches();
        return panel;
    }
    WorkingTableView& openBench() {
        auto& panel = *views().showView<WorkingTableView>(UINAME::WorkingTable);
        waitForTouches();
        return panel;
    }
    // A cell's tag is the index of its recipe in recipes(), and the cells hang below the scroll
    // view's first child. The assertion leaves only this helper when the recipe is missing; the
    // calling test goes on.
    void choose(CraftPanel& panel, int recipeId) {
        const auto found = std::ranges::find(panel.recipes(), recipeId, &CraftRecipe::id);
        ASSERT_NE(found, panel.recipes().end());
        tap(*panel.widget<ui::ScrollView>("itemList").children().front()->childByTag(found - panel.recipes().begin()));
    }
    // The three names differ only in their last letters' case. "NotOK" is the fallback when
    // neither of the other two is showing, as when there is no recipe to make.
    std::string makeState() { return isShowing("OK") ? "OK" : isShowing("NotOk") ? "NotOk" : "NotOK"; }
    /// The cost label of a material in the detail frame.
    ui::Text& cost(int itemId) {
        // The label's tag is the item id and it lies one layer below the frame. The tests ask for
        // it afresh after a change instead of keeping the reference, since a panel may rebuild its
        // labels. A missing label throws, which fails the test with the item's id.
        for (const Ref<Node>& layer : showing("frame").children()) {
            if (auto* label = layer->childByTag<ui::Text>(itemId)) {
                return *label;
            }
        }
        throw std::runtime_error(fmt::format("no cost of {}", itemId));
    }
    /// Whether a text below the detail frame, at any depth, says that.
    bool sourceTipOpen() {
        // The lambda calls itself through the captured std::function, which is why its type is
        // spelled out. The tip is recognised by either of its two background pictures.
        std::function<bool(const Node&)> has = [&](const Node& node) {
            const auto* image = dynamic_cast<const ui::Image*>(&node);
            const auto shows = [image](std::string_view frame) { return image->frame() == frames::get(frame); };
            return (image &&
                    (shows("ui/collection/sourceDesFrame.png") || shows("ui/collection/bigSourceDesFrame.png"))) ||
                   std::ranges::any_of(node.children(), [&](const Ref<Node>& child) { return has(*child); });
        };
        return has(showing("frame"));
    }
    bool frameSays(std::string_view words) {
        // Looks for part of a text, not the whole of it, and does not ask whether the text is
        // visible.
        std::function<bool(const Node&)> says = [&](const Node& node) {
            const auto* text = dynamic_cast<const ui::Text*>(&node);
            return (text && text->string().find(words) != std::string::npos) ||
                   std::ranges::any_of(node.children(), [&](const Ref<Node>& child) { return says(*child); });
        };
        return says(showing("frame"));
    }
    static bool isRed(const ui::Text& label) { return label.style().color == kToastRed; }
    /// A tap on the bar; past its ends, a touch that starts on it and moves there.
    void touchBarAt(float share) {
        // A share of 0.5 is the middle of the bar. For 1.2 the point lies 0.7 widths right of the
        // middle, 0.2 beyond the end, where a tap would miss the bar; so the touch starts in the
        // middle and is dragged there.
        const Node& bar = showing("jinduBg");
        const Vec2 middle = screenCenter(bar);
        const Vec2 at{middle.x + (share - 0.5f) * bar.size().width, middle.y};
        share > 1 ? drag(middle, at) : tap(at);
    }
};

TEST_F(CraftPanels, TheKitchenCountsProductItemsAndTestsMaterialsAndCopperForTheWholeCount) {
    Building& kitchen = build(kKitchen, 6);
    BuildingFoodView& panel = openKitchen(kitchen);
    EXPECT_EQ(textOf("text_name"), "厨房");
    EXPECT_EQ(textOf("curName"), "厨房(1/1)");
    choose(panel, kSandwich);
    EXPECT_EQ(textOf("barText"), "3");
    EXPECT_EQ(cost(kWood).string(), "X2");
    EXPECT_EQ(makeState(), "OK");

    // Each press adds one craft of three items: 1 + 4 = 5 crafts make 15. They take 10 wood, which
    // is just what there is, and 5 stone where there are only 4.
    for (int press = 0; press < 4; ++press) {
        tap("add");
    }
    EXPECT_EQ(textOf("barText"), "15");
    EXPECT_EQ(cost(kWood).string(), "X10");
    EXPECT_EQ(cost(kStone).string(), "X5");
    EXPECT_TRUE(isRed(cost(kStone)));
    EXPECT_FALSE(isRed(cost(kWood)));
    EXPECT_EQ(makeState(), "NotOk");

    touchBarAt(0.001f);
    EXPECT_EQ(textOf("barText"), "3");
    tap("sub");
    EXPECT_EQ(textOf("barText"), "3");
    touchBarAt(1.2f);
    // The bar ends at 99 crafts, 99 * 3 = 297 items, and "add" does not go past it. At the other
    // end one craft, 3 items, is the least.
    EXPECT_EQ(textOf("barText"), "297");
    tap("add");
    EXPECT_EQ(textOf("barText"), "297");

    touchBarAt(0.001f);
    game().money = 0;
    // Setting the copper tells the panel nothing. Adding and taking away one craft returns to the
    // same count but makes the panel test the cost again.
    tap("add");
    tap("sub");
    EXPECT_EQ(makeState(), "NotOk") << "too little copper";
    game().money = 100;
    tap("add");
    tap("sub");
    tap("OK");
    ASSERT_TRUE(isOpen(UINAME::SelectCraft));
    EXPECT_TRUE(view<SelectCraftView>(UINAME::SelectCraft).isFrom(FromView::CraftInBuilding));
}

TEST_F(CraftPanels, ABusyKitchenRefusesAndAChosenOneOfSeveralDoesTheWork) {
    build(kKitchen, 6);
    build(kKitchen, 7);
    Building& third = build(kKitchen, 8);
    // The panel opens on the first of three kitchens. The list behind the name then leads to the
    // third, and choosing it changes building() and closes the list.
    BuildingFoodView& panel = openKitchen(*game().getAllBuildingsByItemId(kKitchen).front());
    ui::Widget& list = panel.widget("select_bg");
    EXPECT_EQ(list.size().height, 150);
    tap("nameBg");
    tap(*list.children().back());
    EXPECT_EQ(textOf("curName"), "厨房(3/3)");
    EXPECT_EQ(panel.building(), &third);
    EXPECT_FALSE(isShowing("select_bg"));

    // The chosen kitchen becomes busy only now, so the refusal comes from the state at the tap on
    // "OK".
    third.busy = true;
    choose(panel, kSandwich);
    tap("OK");
    EXPECT_EQ(textOf("text_tip"), "该厨房正在制造物品！");
    EXPECT_FALSE(isOpen(UINAME::SelectCraft));
}

TEST_F(CraftPanels, ALockedRecipeShowsItsBlueprintAndASecondTapClosesItsTooltip) {
    BuildingFoodView& panel = openKitchen(build(kKitchen, 6));
    EXPECT_FALSE(isShowing("moveLayout")) << "the first selection opens none";
    // The pie needs just 1 of the 10 wood and no copper, so "NotOk" here comes from the lock
    // alone.
    choose(panel, kPie);
    EXPECT_TRUE(isShowing("moveLayout"));
    EXPECT_EQ(makeState(), "NotOk");
    choose(panel, kPie);
    EXPECT_FALSE(isShowing("moveLayout"));
    choose(panel, kPie);
    EXPECT_TRUE(isShowing("moveLayout"));
}

TEST_F(CraftPanels, AStartedCraftLowersTheTallyAndShowsItsTip) {
    BuildingFoodView& panel = openKitchen(build(kKitchen, 6));
    choose(panel, kSandwich);
    tap("add");
    // Only the event is posted and no craft is sent, so the backpack still holds 10 wood. The
    // panel has to keep its own tally of what the started craft takes. Two crafts of 90000 ms make
    // the 3 minutes shown.
    postEvent(GameCustomEvent::UPDATE_MAKING_TIME);
    step();
    EXPECT_EQ(textOf("time"), "3分0秒") << "the tip tells the time left from its first frame";
    EXPECT_EQ(cost(kWood).string(), "X4");
    EXPECT_FALSE(isRed(cost(kWood)));
    // Four crafts need 8 wood, and 10 - 4 leaves 6, so the label turns red although the backpack
    // itself would suffice.
    tap("add");
    tap("add");
    EXPECT_TRUE(isRed(cost(kWood))) << "4 of 10 wood are spoken for";
    runFor(1.5f);
    // About 178.5 seconds are left, and the part of a second is cut off.
    EXPECT_EQ(textOf("time"), "2分58秒");
    runFor(3);
    EXPECT_FALSE(isShowing("time"));
}

TEST_F(CraftPanels, ACellCanBeChosenWithoutItsDetailsAndMadeFromAtItsRelease) {
    Building& kitchen = build(kKitchen, 6);
    BuildingFoodView& panel = openKitchen(kitchen);
    // Finds the cell as choose() does but returns it, so that touch phases can be passed to the
    // panel without a tap.
    const auto cellOf = [&](int recipeId) -> ui::Widget& {
        const auto found = std::ranges::find(panel.recipes(), recipeId, &CraftRecipe::id);
        return *panel.widget<ui::ScrollView>("itemList")
                    .children()
                    .front()
                    ->childByTag<ui::Widget>(static_cast<int>(found - panel.recipes().begin()));
    };
    choose(panel, kSandwich);
    const std::string sandwich = textOf("productName");
    // The start of the touch already selects the recipe and fills in its name; only the release
    // tries to make it, and the locked pie is refused there.
    panel.yesCallBack(cellOf(kPie), TouchPhase::Began);
    EXPECT_EQ(panel.selectedRecipe()->id, kPie);
    EXPECT_NE(textOf("productName"), sandwich);
    EXPECT_FALSE(isOpen(UINAME::SelectCraft));
    panel.yesCallBack(cellOf(kPie), TouchPhase::Ended);
    EXPECT_EQ(textOf("text_tip"), "需要解锁图纸！");
    tap("text_tip");

    ui::Widget& sandwichCell = cellOf(kSandwich);
    // A cell carries its recipe twice: as an index in its tag and as an id in userData. Here the
    // tag says sandwich and the id says pie, so updateCurrInfo() keeps the earlier choice, the
    // pie. The id is put back before the cell is used again.
    sandwichCell.userData = kPie;
    panel.updateCurrInfo(sandwichCell);
    EXPECT_EQ(panel.selectedRecipe()->id, kPie) << "a cell whose id is not its recipe's chooses nothing";
    sandwichCell.userData = kSandwich;
    kitchen.busy = true;
    panel.yesCallBack(sandwichCell, TouchPhase::Ended);
    EXPECT_EQ(panel.selectedRecipe()->id, kSandwich);
    EXPECT_EQ(textOf("productName"), sandwich);
    EXPECT_EQ(textOf("text_tip"), "该厨房正在制造物品！");
    tap("text_tip");
    kitchen.busy = false;
    panel.yesCallBack(sandwichCell, TouchPhase::Ended);
    EXPECT_TRUE(isOpen(UINAME::SelectCraft));
}

TEST_F(CraftPanels, ACopyOfACellFollowsTheFingerOnceItLeavesTheCell) {
    BuildingFoodView& panel = openKitchen(build(kKitchen, 6));
    const auto& cell = *panel.widget<ui::ScrollView>("itemList").children().front()->childByTag<ui::Widget>(0);
    const Vec2 middle = screenCenter(cell);
    // Passes single touch phases straight to the panel, and hides the fixture's own drag() within
    // this test.
    const auto drag = [&](TouchPhase phase, Vec2 at) {
        panel.frameCallBack(cell, Touch{.phase = phase, .position = at});
    };
    drag(TouchPhase::Began, middle);
    drag(TouchPhase::Moved, middle + Vec2{20, 20});
    EXPECT_FALSE(panel.moveImg()) << "still on the cell";
    EXPECT_FALSE(BuildingFoodView::checkMoveOutFrame(cell, middle + Vec2{20, 20}));
    // One full width from the middle lies half a width outside the cell.
    const Vec2 out = middle + Vec2{cell.size().width, 0};
    EXPECT_TRUE(BuildingFoodView::checkMoveOutFrame(cell, out));
    drag(TouchPhase::Moved, out);
    ASSERT_TRUE(panel.moveImg());
    EXPECT_EQ(panel.moveImg()->scale(), (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(panel.moveImg()->parent(), &panel);
    drag(TouchPhase::Moved, out + Vec2{0, -100});
    // The finger's place is taken from the screen through the cell to the world and then into the
    // panel, because the copy is a child of the panel and not of the cell. Moving 100 down the
    // screen lowers it by 100.
    EXPECT_EQ(panel.moveImg()->position(), panel.toLocal(cell.toWorld(cell.screenToLocal(out + Vec2{0, -100}))));
    EXPECT_EQ(panel.moveImg()->position().y + 100, panel.toLocal(cell.toWorld(cell.screenToLocal(out))).y);
    // Cancelled and Ended both remove the copy, so no half-sized cell is left behind on the panel.
    drag(TouchPhase::Cancelled, out);
    EXPECT_FALSE(panel.moveImg());
    drag(TouchPhase::Moved, out);
    drag(TouchPhase::Ended, out);
    EXPECT_FALSE(panel.moveImg());

    EXPECT_THAT(panel.initNeedImg(), testing::IsEmpty());
    Node& frame = showing("frame");
    std::vector<ui::Widget*> images;
    // img_3 is missing on purpose: the search counts up from img_1 and stops at the gap, so img_4
    // is not found. Each image is registered with the panel after it is named.
    for (const char* name : {"img_1", "img_2", "img_4"}) {
        auto& image = frame.add<ui::Image>();
        image.setName(name);
        panel.serializeNodeChild(&image);
        images.push_back(&image);
    }
    EXPECT_THAT(panel.initNeedImg(), testing::ElementsAre(images[0], images[1])) << "up to the first one missing";
}

TEST_F(CraftPanels, TheBenchLimitsTheCountByTheTownLevelAndTheMadeCount) {
    // At town level 3 the limit is 2; with one shelf made, one is left and "add" cannot raise the
    // count above 1.
    crafts().getRecipe(kShelf)->madeCount = 1;
    WorkingTableView& panel = openBench();
    EXPECT_EQ(std::tuple(panel.tab(), panel.subTab()), std::tuple(1, 1));
    tap("subTag_2");
    choose(panel, kShelf);
    EXPECT_EQ(textOf("lim_text"), "1/2");
    tap("add");
    EXPECT_EQ(textOf("barText"), "1");

    // Level 5 raises the limit to 4, which leaves 4 - 1 = 3. Three shelves cost 90 of the 100
    // copper and 3 of the 4 stone, so they can be made. Choosing the shelf again makes the panel
    // read the new level.
    game().townLevel = 5;
    choose(panel, kShelf);
    EXPECT_EQ(textOf("lim_text"), "1/4");
    for (int press = 0; press < 3; ++press) {
        tap("add");
    }
    EXPECT_EQ(textOf("barText"), "3");
    EXPECT_EQ(textOf("money"), "X90");
    EXPECT_EQ(makeState(), "OK");

    // More made than allowed, 6 against 4, gives a count of 0 and not -2.
    crafts().getRecipe(kShelf)->madeCount = 6;
    choose(panel, kShelf);
    EXPECT_EQ(textOf("barText"), "0");
    tap("add");
    EXPECT_EQ(textOf("barText"), "0");
    EXPECT_EQ(makeState(), "NotOk");

    choose(panel, kChest);
    EXPECT_FALSE(isShowing("lim_text"));
    touchBarAt(1.2f);
    // Without a limit list the bench still stops at 49. That many chests would take 98 wood, hence
    // "NotOk".
    EXPECT_EQ(textOf("barText"), "49");
    EXPECT_EQ(makeState(), "NotOk");
}

TEST_F(CraftPanels, TheBenchsLimitsCoverNoWordOfTheDetail) {
    WorkingTableView& panel = openBench();
    tap("subTag_2");
    choose(panel, kShelf);
    tap("lim_text");
    Node* popUp = showing("lim_text").childByTag(99);
    ASSERT_NE(popUp, nullptr);
    // Turns a node's two opposite corners into world coordinates, so that boxes below different
    // parents can be compared.
    const auto onScreen = [](const Node& node) {
        const Vec2 low = node.toWorld({});
        const Vec2 high = node.toWorld({node.size().width, node.size().height});
        return Rect{low, Size{high.x - low.x, high.y - low.y}};
    };
    const Rect limits = onScreen(*popUp->findDescendant("kuang"));
    int words = 0;
    const std::function<void(const Node&)> walk = [&](const Node& node) {
        for (const Ref<Node>& child : node.children()) {
            // The pop-up hangs below the limit's label, so both are left out; otherwise its own
            // words would count as covered. Boxes that only touch are allowed, since an overlap
            // needs both width and height.
            if (child.get() == popUp || child->name() == "lim_text") {
                continue;
            }
            const auto* text = dynamic_cast<const ui::Text*>(child.get());
            if (text && text->isVisible() && !text->string().empty()) {
                ++words;
                const Rect overlap = onScreen(*text).intersection(limits);
                EXPECT_FALSE(overlap.width > 0 && overlap.height > 0) << text->string();
            }
            walk(*child);
        }
    };
    walk(showing("frame"));
    // Guards against an empty walk, which would pass without having compared anything.
    EXPECT_GT(words, 2) << "the name, its description and the times";
    EXPECT_LE(limits.maxX(), onScreen(showing("frame")).maxX()) << "inside the bench";
}

TEST_F(CraftPanels, TheBenchsPopUpsShareOneSlotAndAStartedCraftCountsTowardTheLimit) {
    WorkingTableView& panel = openBench();
    tap("subTag_2");
    choose(panel, kShelf);
    EXPECT_EQ(cost(kStone).position(), (Vec2{1210, 470})) << "after the copper";
    tap("lim_text");
    EXPECT_TRUE(showing("lim_text").childByTag(99));
    // The point lies 40 above the cost label of stone, the shelf's one material, and is where its
    // icon takes the tap.
    const Vec2 woodIcon = screenCenter(cost(kStone)) + Vec2{0, 40};
    tap(woodIcon);
    EXPECT_FALSE(showing("lim_text").childByTag(99)) << "a cost tap closes the pop-up";
    EXPECT_FALSE(sourceTipOpen()) << "and opens nothing";
    tap(woodIcon);
    EXPECT_TRUE(sourceTipOpen());
    tap("lim_text");
    EXPECT_FALSE(sourceTipOpen());
    tap("lim_text");
    EXPECT_FALSE(showing("lim_text").childByTag(99)) << "toggled off";
    tap(woodIcon);
    EXPECT_TRUE(sourceTipOpen()) << "the slot forgot the pop-up";

    // The event alone raises the made count from 0 to 1, and the open panel shows it at once.
    postEvent(GameCustomEvent::UPDATE_BUILD_INFO, kShelf);
    step();
    EXPECT_EQ(crafts().getRecipe(kShelf)->madeCount, 1);
    EXPECT_EQ(textOf("lim_text"), "1/2");
    EXPECT_EQ(cost(kStone).string(), "X1");
    EXPECT_TRUE(isShowing("time"));

    choose(panel, kChest);
    EXPECT_TRUE(frameSays("箱子格子"));
    tap("tag_1");
    EXPECT_EQ(std::tuple(panel.tab(), panel.subTab()), std::tuple(2, 1));
    EXPECT_TRUE(isShowing("time")) << "a started tip outlives a change of tab";
}

TEST_F(CraftPanels, TheOpenBenchsLimitFollowsARefusedCraft) {
    WorkingTableView& panel = openBench();
    tap("subTag_2");
    choose(panel, kShelf);
    // Two crafts go out as the worker choice sends them and bring the shelf to its limit of 2.
    for (int each = 0; each < 2; ++each) {
        // craft() sends the request and the event does the counting: after two rounds the count is
        // 2, not 4. With nothing left to make, the bar falls to 0.
        ASSERT_TRUE(crafts().craft(kShelf, 1, nullptr, nullptr));
        postEvent(GameCustomEvent::UPDATE_BUILD_INFO, kShelf);
        step();
    }
    EXPECT_EQ(textOf("lim_text"), "2/2");
    EXPECT_EQ(textOf("barText"), "0");
    EXPECT_EQ(makeState(), "NotOk");

    // The refusal takes back one of the two crafts. The bench is not touched or reopened, so the
    // new limit text and count must come from the step alone.
    receive("0008 ERROR");
    ASSERT_EQ(crafts().getRecipe(kShelf)->madeCount, 1);
    step();
    EXPECT_EQ(textOf("lim_text"), "1/2") << "the open bench shows the count as it now stands";
    EXPECT_EQ(textOf("barText"), "1");
    EXPECT_EQ(makeState(), "OK") << "one more may be made";
    tap("add");
    EXPECT_EQ(textOf("barText"), "1");
}

TEST_F(CraftPanels, WhileItsGuideRunsTheBenchOpensOnTheOutdoorDecorations) {
    // The null value shows that the key's presence in the map is enough for the guide to count as
    // running.
    GuideSystemController::getInstance()->runningGuides[WorkingTableView::kBenchGuide] = nullptr;
    WorkingTableView& panel = openBench();
    // This is where the lamp lies, type 2 and subtype 3. The shelf, of type 1, therefore has no
    // node to point at.
    EXPECT_EQ(std::tuple(panel.tab(), panel.subTab()), std::tuple(2, 3));
    EXPECT_TRUE(panel.getGuideNodeById(kLamp));
    EXPECT_FALSE(panel.getGuideNodeById(kShelf));
}

TEST_F(CraftPanels, AMissingSkeletonAndAnInstantRecipeAreBorne) {
    // Announced before the panel opens, as the message is logged while it does.
    expectLog("spine/ui/22012");
    // A great kitchen has a skeleton of its own in the panel, which the sample lacks.
    Building& greatKitchen = build(kKitchen, 9);
    // The id is changed after building, so the panel looks for skeleton 22012. No recipe here
    // requires that id, so the list is empty and "add" must cope with having no selection.
    greatKitchen.buildingId = 22012;
    BuildingFoodView& panel = openKitchen(greatKitchen);
    EXPECT_GE(logCount("spine/ui/22012"), 1);
    EXPECT_TRUE(panel.recipes().empty());
    tap("add");
    EXPECT_EQ(makeState(), "NotOK") << "nothing to make";
    views().hideView(UINAME::BuildingFood);

    WorkingTableView& bench = openBench();
    tap("subTag_2");
    choose(bench, kChest);
    EXPECT_TRUE(frameSays("箱子格子"));
    // The chest's time is 0, so there is no duration to take a share of; the tip must read as done
    // and the bar as full.
    postEvent(GameCustomEvent::UPDATE_BUILD_INFO, kChest);
    runFor(1.2f);
    EXPECT_EQ(textOf("time"), "已完成");
    const auto* bar = dynamic_cast<const ui::LoadingBar*>(showing("time").parent());
    ASSERT_TRUE(bar);
    EXPECT_FLOAT_EQ(bar->percent(), 100) << "a recipe of no time is done at once";
}

TEST_F(CraftPanels, TheCountPickerWantsMoreCopperThanTheWholePriceAndAFreeBuilding) {
    Building& kitchen = build(kKitchen, 6);
    // The test keeps each picker, which frees itself once it leaves its parent.
    const auto open = [&](int recipeId) {
        Ref<MakingNumView> picker = MakingNumView::create(crafts().getRecipe(recipeId), {600, 400}, &kitchen);
        scene().addChild(picker);
        waitForTouches();
        return picker;
    };
    // The picker counts crafts, not items: it starts at 1 where the kitchen's panel shows 3 for
    // the same recipe.
    const Ref<MakingNumView> kept = open(kSandwich);
    MakingNumView& picker = *kept;
    EXPECT_EQ(showing("panel_").position(), (Vec2{600, 400}));
    tap("btn_left");
    EXPECT_EQ(textOf("text_num"), "1");
    for (int press = 0; press < 4; ++press) {
        tap("btn_right");
    }
    EXPECT_EQ(textOf("text_num"), "5");
    EXPECT_FALSE(picker.canMake()) << "five take 5 stone";
    snapshot("picker");
    // Back to 4 crafts, which the 4 stone cover, so that copper alone decides. The price is 4, and
    // the picker asks for more than that: 4 is refused and 5 accepted.
    tap("btn_left");
    game().money = 4;
    picker.updateContentText();
    EXPECT_FALSE(picker.canMake()) << "4 copper for 4 crafts of 1";
    EXPECT_TRUE(isRed(showing<ui::Text>("text_num")));
    game().money = 5;
    picker.updateContentText();
    EXPECT_TRUE(picker.canMake());

    // A busy kitchen gets the same message as a lack of materials, and the picker stays open with
    // its count kept.
    kitchen.busy = true;
    tap("btn_ok");
    EXPECT_EQ(textOf("text_tip"), "材料不够或者金钱不够！");
    EXPECT_EQ(picker.count(), 4);
    tap("text_tip");
    kitchen.busy = false;
    tap("btn_ok");
    ASSERT_TRUE(isOpen(UINAME::SelectCraft));
    EXPECT_TRUE(view<SelectCraftView>(UINAME::SelectCraft).isFrom(FromView::CraftInBuilding));
    // The picker has left its parent by now; the reference held in kept is what makes it valid to
    // ask.
    EXPECT_FALSE(picker.parent());
    views().hideView(UINAME::SelectCraft);

    // The pie's wood is there for one craft and for two, so the lock is what refuses both.
    const Ref<MakingNumView> keptUnlearned = open(kPie);
    MakingNumView& unlearned = *keptUnlearned;
    EXPECT_FALSE(unlearned.canMake());
    tap("btn_right");
    EXPECT_FALSE(unlearned.canMake());
    EXPECT_TRUE(isRed(showing<ui::Text>("text_num")));
}

TEST_F(CraftPanels, TheBuildingsRecipeListSizesItsGridForTheCellsItIsGiven) {
    Building& kitchen = build(kKitchen, 6);
    auto& frame = *views().showView<BuildMateView>(UINAME::BuildMate);
    frame.initUI(&kitchen);
    EXPECT_TRUE(
        std::ranges::any_of(frame.recipes(), [](const CraftRecipe* recipe) { return recipe->id == kSandwich; }));
    auto& grid = frame.widget<ui::ScrollView>("scroll_craft");
    const float sceneHeight = grid.innerSize().height;
    EXPECT_EQ(sceneHeight, 230);
    // The results fit rows of nine cells, 125 high, with the scene's 230 as the least: 9 cells
    // make one row and stay at 230, 10 make two rows and 250, 19 make three and 375. The cells are
    // only resized, as their number is all that is tested.
    for (const auto& [cells, height] : {std::pair{9, 230.0f}, std::pair{10, 250.0f}, std::pair{19, 375.0f}}) {
        frame.recipeCells.resize(cells);
        frame.setScroll();
        EXPECT_EQ(grid.innerSize().height, height) << cells;
    }

    waitForTouches();
    snapshot("recipes");
    // With no details open this tap leaves the view as it is. Once details are set, the same tap
    // hides them, and a tap outside the panel closes the view.
    tap("panel_");
    const Ref<Node> details = make<Node>();
    frame.addChild(details);
    frame.detailPopUp = details;
    tap("panel_");
    EXPECT_FALSE(details->isVisible());
    tap(Vec2{10, 10});
    EXPECT_FALSE(isOpen(UINAME::BuildMate));
}

/// The blueprint tooltips of a grid of locked recipes, each opened from its cell, in both shapes of window.
class CraftPanelsInAWindow : public CraftPanels, public testing::WithParamInterface<Size> {};

TEST_P(CraftPanelsInAWindow, OpenEachBlueprintTooltipWithinTheList) {
    // As the game fits its design to the window, 1080 high.
    Stage::get().setFrameSize(GetParam());
    // Both sizes are set before the panel opens, so that it is laid out for this window.
    Stage::get().setDesignSize(GetParam());
    constexpr int kWorkshop = 22070;
    constexpr int kFirst = 960;
    constexpr int kCount = 20;
    std::string rows = "[";
    for (int index = 0; index < kCount; ++index) {
        // Doubled braces stand for single ones in the format string, and the comma goes before
        // each row but the first. The recipes get ids 960 to 979 and are never unlocked, since a
        // tooltip opens only for a locked one.
        rows += fmt::format(R"({}{{"id": {}, "type": 8, "require_id": [{}], "output": {{"itemId": 14004, "amount": 1}},
                                "recipe": "12001:1", "time": 60000, "blueprintItemId": 48001}})",
                            index ? "," : "", kFirst + index, kWorkshop);
    }
    crafts().loadJson(Json::parse(rows + "]"));
    Building& workshop = build(kKitchen, 6);
    // Built as a kitchen and then renumbered to 22070, whose layout uses the same skeleton step as
    // the kitchen's.
    workshop.buildingId = kWorkshop;
    BuildingFoodView& panel = openKitchen(workshop);
    ASSERT_EQ(panel.recipes().size(), std::size_t{kCount});
    // The list cuts off what lies beyond it.
    const Rect list = showing("itemList").worldBox();
    const auto open = [&](int index, std::string_view where) {
        SCOPED_TRACE(index);
        choose(panel, kFirst + index);
        ASSERT_TRUE(isShowing("moveLayout"));
        const Rect box = showing("moveLayout").parent()->worldBox();
        // Checking two opposite corners is enough for a box with upright sides to lie wholly
        // within the list.
        EXPECT_TRUE(list.contains({box.x, box.y}) && list.contains({box.maxX(), box.maxY()})) << box << " in " << list;
        snapshot(fmt::format("tooltip-{}-{}", where, index));
    };
    // With five cells to a row, these are the first and last cells of the top three rows, where a
    // tooltip is nearest to the sides. No cell is tapped twice in a row, as a second tap would
    // close its tooltip.
    for (const int index : {0, 4, 5, 9, 10, 14}) {
        open(index, "top");
    }
    // Scrolled to its end, the second row lies by the band, whose tooltips all open to the right.
    panel.widget<ui::ScrollView>("itemList").scrollToBottom();
    for (const int index : {5, 9, 15, 19}) {
        open(index, "end");
    }
}

INSTANTIATE_TEST_SUITE_P(Aspects, CraftPanelsInAWindow, testing::Values(Size{1920, 1080}, Size{2400, 1080}),
                         [](const testing::TestParamInfo<Size>& info) {
                             // Names the runs 1920x1080 and 2400x1080; the test framework allows
                             // only letters, digits and underscores in such a name.
                             return fmt::format("{}x{}", info.param.width, info.param.height);
                         });

}  // namespace
}  // namespace kyv
