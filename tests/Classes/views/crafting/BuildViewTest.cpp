/*
 * Drives the building catalogue by taps and checks its pages, limits, costs and the made count. A
 * tap on a cell chooses a recipe, add and sub set the number, and the make button opens the worker
 * choice. The start of a craft reaches the catalogue as an UPDATE_BUILD_INFO event, which lowers
 * its tally and raises the recipe's made count. Tests post that event themselves and then step a
 * frame, because the fixture delivers events after each one.
 */
#include "views/crafting/BuildView.h"

#include "engine/render/SpriteFrame.h"
#include "engine/ui/Controls.h"
#include "foundation/events/EventMgr.h"
#include "systems/crafting/CraftManager.h"
#include "tests/Classes/systems/Holdings.h"
#include "views/crafting/BuildLimitNode.h"
#include "views/crafting/CraftParts.h"

namespace kyv {
namespace {

using testing::ElementsAre;

/// The sample's catalogue: six production buildings, the mill among them (recipe 38: 300 copper, 40 wood and 20
/// stone, 90 s, limits "1:1,5:2"), one house and one decoration.
class Catalogue : public Holdings {
protected:
    static constexpr int kMill = 38;
    static constexpr int kWell = 24;

    Catalogue() {
        game().money = 1000;
        game().townLevel = 1;
        fill({{kWood, 99}, {kStone, 50}});
    }

    // Without the delivery a posted event would not reach the view in step() or runFor(), and the
    // counts would stay old.
    void frame(float dt) override {
        Holdings::frame(dt);
        deliverEvents();
    }

    static CraftManager& crafts() { return *CraftManager::instance; }
    /// Three more production buildings, for a second page.
    static void addRecipes() {
        // With the sample's six these make nine, one more than a page holds. Recipe 903 takes no
        // time at all, for the test of that case. Call this before open(), so that the pages are
        // laid out with them.
        crafts().loadJson(Json::parse(R"([
            {"id": 901, "type": 3, "output": {"itemId": 22002, "amount": 1}, "recipe": "12001:1", "time": 60000},
            {"id": 902, "type": 3, "output": {"itemId": 22003, "amount": 1}, "recipe": "12001:1", "time": 60000},
            {"id": 903, "type": 3, "output": {"itemId": 22004, "amount": 1}, "recipe": "12001:1", "time": 0}])"));
    }

    BuildView& open() {
        BuildView& view = *views().showView<BuildView>(UINAME::Build);
        // Returns only when the view takes touches, so a test can tap straight away.
        waitForTouches();
        return view;
    }
    BuildView& view() { return *views().getView<BuildView>(UINAME::Build); }
    Node& cellOf(int recipeId) {
        // Takes a recipe's id here and gives null for one on another page or tab. The exception
        // then names the recipe in the test's output.
        Node* cell = view().getGuideNodeByItemId(recipeId);
        if (!cell) {
            throw std::runtime_error(fmt::format("recipe {} has no cell on this page", recipeId));
        }
        return *cell;
    }
    // Only for recipes with a limit that are not locked. The others have no such line, and tests
    // look for it with findShowing instead.
    ui::Text& countLine(int recipeId) { return showing<ui::Text>(fmt::format("lim_text_{}", recipeId)); }
    /// It carries its state in its name, under which the view still finds it.
    ui::Widget& make() { return view().widget("make"); }
    bool ready() { return make().name() == "OK"; }
    std::string caption() { return make().childByName<ui::Text>("text")->string(); }
    /// The texts of the cost labels, copper first.
    std::vector<std::string> costs() {
        std::vector<std::string> texts;
        // The cost labels are siblings of the time label. Copper has a tag of its own and a
        // material carries its item id, which is above 10000, so the other texts are left out.
        for (const Ref<Node>& child : showing("time").parent()->children()) {
            const auto* label = dynamic_cast<ui::Text*>(child.get());
            if (label && (child->tag() == BuildView::kCopperTag || child->tag() > 10000)) {
                texts.push_back(label->string());
            }
        }
        return texts;
    }
    bool showsPicture(std::string_view name, std::string_view picture) {
        return showing<ui::Image>(name).frame() == frames::get(picture);
    }
};

TEST_F(Catalogue, PagesHoldEightCellsAndTheButtonsFollowTheRecipes) {
    addRecipes();
    open();
    // Nine recipes at eight to a page.
    EXPECT_EQ(view().pageCount(), 2);
    EXPECT_TRUE(showsPicture("shengchan", "ui/buildUI/title_select.png"));
    EXPECT_TRUE(showsPicture("P_1", "ui/buildUI/P_1_2.png"));
    EXPECT_TRUE(showsPicture("P_2", "ui/buildUI/P_2.png"));
    EXPECT_FALSE(isShowing("P_3"));
    EXPECT_TRUE(isShowing("arrowRight"));
    EXPECT_FALSE(isShowing("arrowLeft"));
    // The sixth cell: column 1 of row 1.
    EXPECT_EQ(cellOf(kMill).position(), Vec2(350, -335));

    tap("arrowRight");
    EXPECT_EQ(view().page(), 2);
    // The ninth recipe is the first on page 2, so the grid starts again at its origin.
    EXPECT_EQ(cellOf(903).position(), Vec2(0, 0));
    EXPECT_EQ(view().getGuideNodeByItemId(kMill), nullptr);
    EXPECT_FALSE(isShowing("arrowRight"));
    EXPECT_TRUE(showsPicture("P_2", "ui/buildUI/P_2_2.png"));
    tap("P_1");
    EXPECT_EQ(view().page(), 1);

    tap("zhuangshi");
    EXPECT_TRUE(showsPicture("zhuangshi", "ui/buildUI/title_select.png"));
    EXPECT_TRUE(showsPicture("shengchan", "ui/buildUI/title_auto.png"));
    EXPECT_NE(view().getGuideNodeByItemId(25), nullptr);
    // Recipe 25 is the only decoration, so another type leaves this tab empty. The tab is left and
    // entered again below because its cells are laid out on entry.
    crafts().getRecipe(25)->type = 17;
    tap("zhuzhai");
    tap("zhuangshi");
    // A tab without recipes.
    EXPECT_TRUE(showsPicture("P_1", "ui/buildUI/P_1_2.png"));
    EXPECT_FALSE(isShowing("P_2"));
    EXPECT_FALSE(isShowing("arrowRight"));
    EXPECT_FALSE(isShowing("arrowLeft"));
    EXPECT_EQ(view().getGuideNodeByItemId(25), nullptr);
    // The recipe belongs to the manager and not to this view, so its type is put back.
    crafts().getRecipe(25)->type = 16;
}

TEST_F(Catalogue, TheLimitByTownLevelLocksACellOrCapsTheCount) {
    using Limits = std::vector<CraftRecipe::AmountLimit>;
    struct Case {
        Limits limits;
        int townLevel;
        int made;
        /// "" for no count line, or the lock's text.
        std::string line;
        bool locked;
        int mostCrafts;
        bool ready;
    };
    // Each step is a town level and the number allowed from there: one from level 5, two from
    // level 10. Level 9 therefore still allows one, and below level 5 the cell is locked.
    const Limits twoSteps{{5, 1}, {10, 2}};
    // With {1, 20} twenty are allowed, but one order stops at ten. A recipe without limits still
    // ends at ten made: after 9 one more is possible, after 10 none. The count never falls below 1
    // on an open cell, so 2/2 shows 1 but is not ready.
    for (const auto& [limits, townLevel, made, line, locked, mostCrafts, ready] : {
             Case{twoSteps, 4, 0, "等级达到5", true, 0, false},
             Case{twoSteps, 5, 0, "0/1", false, 1, true},
             Case{twoSteps, 9, 0, "0/1", false, 1, true},
             Case{twoSteps, 10, 0, "0/2", false, 2, true},
             Case{twoSteps, 10, 2, "2/2", false, 1, false},
             Case{{{1, 20}}, 1, 0, "0/20", false, 10, true},
             Case{{}, 1, 9, "", false, 1, true},
             Case{{}, 1, 10, "", false, 1, false},
         }) {
        SCOPED_TRACE(fmt::format("town level {}, made {}", townLevel, made));
        CraftRecipe& mill = *crafts().getRecipe(kMill);
        mill.amountLimitList = limits;
        mill.madeCount = made;
        game().townLevel = townLevel;
        game().money = 100'000;
        // Enough that materials do not decide: at 30 wood and 15 stone each, 495 wood serve 16
        // mills and 297 stone serve 19, both above the ten of one order.
        fill({{kWood, 99},
              {kWood, 99},
              {kWood, 99},
              {kWood, 99},
              {kWood, 99},
              {kStone, 99},
              {kStone, 99},
              {kStone, 99}});
        open();
        if (locked) {
            EXPECT_EQ(findShowing(fmt::format("lim_text_{}", kMill)), nullptr);
            // The lock's text is in one of the layers beside the cell's own, so all of them are
            // searched.
            const auto& layers = cellOf(kMill).parent()->parent()->children();
            EXPECT_TRUE(std::ranges::any_of(layers,
                                            [&](const Ref<Node>& layer) {
                                                return std::ranges::any_of(
                                                    layer->children(), [&](const Ref<Node>& child) {
                                                        const auto* text = dynamic_cast<const ui::Text*>(child.get());
                                                        return text && text->string() == line;
                                                    });
                                            }))
                << "the lock reads " << line;
            // A locked cell takes the tap without becoming the selection.
            tap(cellOf(kMill));
            EXPECT_EQ(view().selectedRecipe(), nullptr);
        } else {
            if (line.empty()) {
                EXPECT_EQ(findShowing(fmt::format("lim_text_{}", kMill)), nullptr);
            } else {
                EXPECT_EQ(countLine(kMill).string(), line);
            }
            tap(cellOf(kMill));
            // More presses than the largest order of ten, so the button has to stop by itself.
            for (int press = 0; press < 12; ++press) {
                tap("add");
            }
            EXPECT_EQ(view().makeCount(), mostCrafts);
            // The case's own ready hides the member function of that name, hence this->.
            EXPECT_EQ(ready, this->ready());
            EXPECT_EQ(caption(), fmt::format("制作X{}", mostCrafts));
        }
        views().hideView(UINAME::Build);
        step();
    }
}

TEST_F(Catalogue, CostsTurnRedWhenShortAndCopperDecidesTheCount) {
    CraftRecipe& well = *crafts().getRecipe(kWell);
    // One well costs 60 copper and 10 stone, which 100 and 15 cover. Two cost 120 and 20, so both
    // run short together.
    well.money = 60;
    well.amountLimitList = {{1, 5}};
    game().money = 100;
    fill({{kStone, 15}});
    open();
    tap(cellOf(kWell));
    EXPECT_EQ(showing<ui::Text>("time").string(), "0分钟");
    EXPECT_THAT(costs(), ElementsAre("X60", "X10"));
    EXPECT_TRUE(ready());
    // A shortage does not stop the count from rising. It colours the cost red and takes the ready
    // state from the make button.
    tap("add");
    EXPECT_THAT(costs(), ElementsAre("X120", "X20"));
    EXPECT_EQ(showing("time").parent()->childByTag<ui::Text>(kStone)->style().color, kToastRed);
    EXPECT_FALSE(ready());
    takeToasts();
    tap(make());
    EXPECT_FALSE(views().isViewShow(UINAME::SelectCraft));
    EXPECT_THAT(takeToasts(), ElementsAre("材料不够或者金钱不够！"));
    tap("sub");
    EXPECT_TRUE(ready());

    // Tapping the selected cell again keeps the count and the detail.
    tap("add");
    tap(cellOf(kWell));
    EXPECT_EQ(view().makeCount(), 2);
    // Choosing another recipe starts again at 1, and the costs are those of a single mill.
    tap(cellOf(kMill));
    EXPECT_EQ(view().makeCount(), 1);
    EXPECT_THAT(costs(), ElementsAre("X150", "X30", "X15"));
}

TEST_F(Catalogue, ARefusedCraftTakesBackWhatItsStartAddedToTheMadeCount) {
    // From town level 5 the mill may be made twice, so both starts fit within the limit.
    game().townLevel = 5;
    fill({{kWood, 99}, {kStone, 50}});
    open();
    tap(cellOf(kMill));
    // Two crafts go out as the worker choice sends them; the server refuses the first and accepts the second.
    for (int each = 0; each < 2; ++each) {
        ASSERT_TRUE(crafts().craft(kMill, 1, nullptr, nullptr));
        // The made count rises by one with each of these events, before the server has answered.
        postEvent(GameCustomEvent::UPDATE_BUILD_INFO, kMill);
        step();
    }
    EXPECT_EQ(crafts().getRecipe(kMill)->madeCount, 2);
    EXPECT_EQ(countLine(kMill).string(), "2/2");
    // Replies are matched to crafts in the order they were sent, so this one concerns the first.
    // It takes back 1 of the 2.
    receive("0008 ERROR");
    EXPECT_EQ(crafts().getRecipe(kMill)->madeCount, 1);
    // The corrected count reaches the open view as an event, which this frame delivers.
    step();
    EXPECT_EQ(countLine(kMill).string(), "1/2") << "the open catalogue shows the count as it now stands";
    // The second craft was counted when it started, so its acceptance leaves the count at 1 and
    // only records 7 as its task in the queue.
    receive("0008 7");
    EXPECT_EQ(crafts().getRecipe(kMill)->madeCount, 1);
    EXPECT_EQ(crafts().checkCraftQueueTaskByRecipeId(kMill), 7);
}

TEST_F(Catalogue, AStartedCraftLowersTheTallyCountsTheBuildingAndShowsItsTip) {
    // Records which hook ran, 1 for a cell and 2 for the make button, so that one list shows both
    // order and number.
    std::vector<int> hooks;
    game().townLevel = 5;
    fill({{kWood, 99}, {kStone, 50}});
    open();
    view().cellGuideCallBack = [&] { hooks.push_back(1); };
    view().makeGuideCallBack = [&] { hooks.push_back(2); };
    tap(cellOf(kWell));
    tap(cellOf(kMill));
    // The second tap lands on the detail's wood cell, which lists where wood grows.
    tap(cellOf(kMill));
    // Two cells were tapped but there is one entry: the hook does not run for each choice.
    EXPECT_THAT(hooks, ElementsAre(1));
    ASSERT_TRUE(views().isViewShow(UINAME::CollectionItemNavigate));
    views().hideView(UINAME::CollectionItemNavigate);
    tap("add");
    EXPECT_EQ(view().makeCount(), 2);
    tap(make());
    EXPECT_THAT(hooks, ElementsAre(1, 2));
    ASSERT_TRUE(views().isViewShow(UINAME::SelectCraft));
    views().hideView(UINAME::SelectCraft);

    // The worker choice was closed without starting anything, so this event alone stands for the
    // start. The view applies it with the number it shows, 2.
    postEvent(GameCustomEvent::UPDATE_BUILD_INFO, kMill);
    step();
    // 99 - 60 leaves 39 wood, and 50 - 30 leaves 20 stone in the next line.
    EXPECT_EQ(view().tally().at(kWood), 99 - 2 * 30);
    EXPECT_EQ(view().tally().at(kStone), 50 - 2 * 15);
    EXPECT_EQ(crafts().getRecipe(kMill)->madeCount, 2);
    EXPECT_EQ(countLine(kMill).string(), "2/2");
    EXPECT_FALSE(ready());
    takeToasts();
    tap(make());
    EXPECT_THAT(takeToasts(), ElementsAre("已达到数量上限！"));
    // Two mills at 90 s each are 180 s.
    EXPECT_EQ(showing<ui::Text>("bar/time").string(), "3分0秒");
    runFor(1.5f);
    // Only the beginning is compared, because the exact second depends on the frames: after 1.5 s
    // it is about 2分58秒.
    EXPECT_THAT(showing<ui::Text>("bar/time").string(), testing::StartsWith("2分5"));
    runFor(3);
    // The tip goes away after a few seconds, long before the craft would be done.
    EXPECT_FALSE(isShowing("bar"));
    tap(make());
    EXPECT_THAT(hooks, ElementsAre(1, 2));

    // Another recipe's start, or one of another tab, changes nothing here.
    postEvent(GameCustomEvent::UPDATE_BUILD_INFO, 21);
    step();
    EXPECT_EQ(view().tally().at(kWood), 99 - 2 * 30);
    EXPECT_FALSE(isShowing("bar"));
}

TEST_F(Catalogue, ACountLineTogglesTheLimitsThatACostTapCloses) {
    game().townLevel = 5;
    open();
    tap(countLine(kMill));
    ASSERT_TRUE(isShowing("kuang"));
    tap(countLine(kMill));
    EXPECT_FALSE(isShowing("kuang"));

    tap(cellOf(kMill));
    // From here each way of closing the panel is tried in turn: changing the number, tapping a
    // material, choosing another cell and changing the tab. The panel is opened again before each.
    tap(countLine(kMill));
    EXPECT_TRUE(isShowing("kuang"));
    tap("add");
    EXPECT_FALSE(isShowing("kuang"));
    tap(countLine(kMill));
    // The layers are those of the pictures, texts, decoration, materials and details.
    Node& wood = *showing("Node_2").children().at(3)->children().at(0);
    tap(wood);
    EXPECT_FALSE(isShowing("kuang"));
    tap(countLine(kMill));
    tap(cellOf(kWell));
    EXPECT_EQ(view().selectedRecipe(), crafts().getRecipe(kWell));
    EXPECT_FALSE(isShowing("kuang"));
    tap(countLine(kMill));
    tap("zhuzhai");
    EXPECT_FALSE(isShowing("kuang"));
}

TEST_F(Catalogue, TheLimitsStandInTheirCellClearOfItsTitleAndCosts) {
    game().townLevel = 5;
    open();
    // Takes the box from two opposite corners in world coordinates, so any scaling of the parents
    // is included.
    const auto onScreen = [](const Node& node) {
        const Vec2 low = node.toWorld({});
        const Vec2 high = node.toWorld({node.size().width, node.size().height});
        return Rect{low, Size{high.x - low.x, high.y - low.y}};
    };
    // Boxes that only touch have an intersection without width or height and do not count as
    // overlapping.
    const auto overlaps = [](const Rect& a, const Rect& b) {
        return a.intersection(b).width > 0 && a.intersection(b).height > 0;
    };
    const Rect cell = onScreen(cellOf(kMill));
    const auto expectInTheCell = [&](std::string_view state) {
        const Rect limits = onScreen(showing("kuang"));
        EXPECT_GE(limits.x, cell.x) << state;
        EXPECT_LE(limits.maxX(), cell.maxX()) << state;
        // The panel may hang up to 40 below the cell, but not past its sides.
        EXPECT_GE(limits.y, cell.y - 40) << state;
        return limits;
    };

    tap(countLine(kMill));
    const Rect overPicture = expectInTheCell("not chosen");
    // The title is written down the cell's ribbon, one narrow column.
    int titles = 0;
    // Of all texts on the page, the title is the one centred in this cell that is taller than
    // wide.
    for (const Ref<Node>& text : showing("Node_2").children().at(1)->children()) {
        const Rect box = onScreen(*text);
        if (cell.contains(box.center()) && box.height > box.width) {
            ++titles;
            EXPECT_FALSE(overlaps(box, overPicture)) << dynamic_cast<ui::Text&>(*text).string();
        }
    }
    // Without this count the loop would also pass if it had found no title at all.
    EXPECT_EQ(titles, 1);
    tap(countLine(kMill));

    tap(cellOf(kMill));
    tap(countLine(kMill));
    // Choosing the cell adds costs and details, so the panel is measured again in that state.
    const Rect underCosts = expectInTheCell("chosen");
    for (const int layer : {3, 4}) {
        for (const Ref<Node>& detail : showing("Node_2").children().at(layer)->children()) {
            // Leaves out the panel itself and any node that contains it, which would overlap it by
            // nature.
            if (detail->name() != "kuang" && !detail->findDescendant("kuang")) {
                EXPECT_FALSE(overlaps(onScreen(*detail), underCosts)) << layer << " " << detail->name();
            }
        }
    }
}

TEST_F(Catalogue, ATimeOfNothingAndAProductWithoutValuesStillShow) {
    addRecipes();
    open();
    // Cleared before the cell is chosen, so the detail is built for a product without values and
    // must show "+0".
    crafts().getRecipe(903)->product.values.clear();
    tap("arrowRight");
    tap(cellOf(903));
    EXPECT_EQ(showing<ui::Text>("time").string(), "0分钟");
    const auto& labels = showing("time").parent()->children();
    EXPECT_TRUE(std::ranges::any_of(labels, [](const Ref<Node>& child) {
        const auto* label = dynamic_cast<ui::Text*>(child.get());
        return label && label->string() == "+0";
    }));
    postEvent(GameCustomEvent::UPDATE_BUILD_INFO, 903);
    step();
    // A craft of no time has no share to work out, so the bar is full at once and the text says
    // done instead of a time.
    EXPECT_EQ(showing<ui::LoadingBar>("bar").percent(), 100);
    EXPECT_EQ(showing<ui::Text>("bar/time").string(), "已完成");
}

TEST_F(Catalogue, TheMaskCloses) {
    open();
    // Close to the corner of the screen, where the tap meets the mask and not the catalogue.
    tap(Vec2{20, 20});
    EXPECT_FALSE(views().isViewShow(UINAME::Build));
}

}  // namespace
}  // namespace kyv
