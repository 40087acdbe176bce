/*
 * Walks the construction menu from its grid of recipes through the detail panel to the build
 * button. Choosing a category decides which cells are visible, tapping a cell fills the panel, and
 * building either opens the craft selection or raises a refusal. The helpers look cells and labels
 * up by visibility and text each time, since taps change what is shown. Opening the menu comes
 * first in every test, because the lookups search what is on screen.
 */
#include "views/crafting/NewBuildView.h"

#include "engine/ui/ScrollView.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/crafting/CraftManager.h"
#include "tests/Classes/systems/Holdings.h"
#include "views/crafting/MakingView.h"

namespace kyv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// The sample's work bench recipes, outdoor (type 2) and indoor (type 1), and its production buildings (type 3). The
/// box, recipe 44, takes 10 copper and 10 wood for 10 s.
class ConstructionMenu : public Holdings {
protected:
    static constexpr int kBox = 44;

    void frame(float dt) override {
        Holdings::frame(dt);
        deliverEvents();
    }

    NewBuildView& open() {
        // The menu goes straight into the UI layer rather than through showView(). The member
        // keeps it alive after it closes, so a test can still ask for its parent.
        menu_ = NewBuildView::create();
        views().getUILayer()->addChild(menu_);
        waitForTouches();
        return *menu_;
    }
    ui::ScrollView& grid() { return showing<ui::ScrollView>("scroll"); }
    std::vector<Node*> shownCells() {
        std::vector<Node*> cells;
        for (const Ref<Node>& cell : grid().inner().children()) {
            // Cells may remain in the grid while hidden, so the children alone do not tell what
            // the player sees.
            if (cell->isVisible()) {
                cells.push_back(cell.get());
            }
        }
        return cells;
    }
    // Finds a cell by the name of its recipe. A cell hidden by the present category does not
    // count, so the right category has to be tapped first; otherwise this throws.
    Node& cellOf(int recipeId) {
        for (const Ref<Node>& cell : grid().inner().children()) {
            for (const Ref<Node>& child : cell->children()) {
                const auto* name = dynamic_cast<ui::Text*>(child.get());
                if (cell->isVisible() && name && name->string() == CraftManager::instance->getRecipe(recipeId)->name) {
                    return *cell;
                }
            }
        }
        throw std::runtime_error("no such cell");
    }
    std::vector<std::string> needs() {
        std::vector<std::string> texts;
        for (const Ref<Node>& child : showing("panel_res").children()) {
            if (const auto* text = dynamic_cast<ui::Text*>(child.get())) {
                texts.push_back(text->string());
            }
        }
        return texts;
    }
    // A text that is not there yields a default Color instead of a failure.
    Color colourOf(std::string_view text) {
        for (const Ref<Node>& child : showing("panel_res").children()) {
            if (const auto* label = dynamic_cast<ui::Text*>(child.get()); label && label->string() == text) {
                return label->style().color;
            }
        }
        return Color{};
    }

    /// The refusal that rises from "btn_build", or null.
    ui::Text* refusal() {
        for (const Ref<Node>& child : showing("btn_build").children()) {
            if (auto* text = dynamic_cast<ui::Text*>(child.get()); text && text->string() == "金钱/材料不足") {
                return text;
            }
        }
        return nullptr;
    }

    Ref<NewBuildView> menu_;
};

TEST_F(ConstructionMenu, TheGridIsAsHighAsItsRows) {
    NewBuildView& menu = open();
    // Rows hold three cells and take 220 each, less 20 at the end: 7 cells need 3 rows, 640, and
    // 10 need 4, 860. Two rows would come to 420 and are raised to the minimum of 450.
    for (const auto& [cells, height] : {std::pair{1, 450}, {6, 450}, {7, 640}, {9, 640}, {10, 860}, {12, 860}}) {
        NewBuildView::Cells list(cells);
        menu.setScroll(list, false);
        EXPECT_EQ(grid().innerSize().height, height) << cells;
    }
}

TEST_F(ConstructionMenu, CategoriesShowTheirCellsAndFurnitureNone) {
    open();
    const auto count = [](int type) { return CraftManager::instance->getRecipeListByType(type).size(); };
    const std::size_t all = count(1) + count(2) + count(3);
    ASSERT_EQ(shownCells().size(), all);
    // Adding 2 before the division rounds up, so a last row that is only partly filled counts in
    // full.
    const float height = 220.0f * static_cast<float>((all + 2) / 3) - 20;
    EXPECT_EQ(grid().innerSize().height, height);
    // Index 4 is the second row and the second column: 300 across and one row of 220 below the
    // top.
    EXPECT_EQ(shownCells()[4]->position(), Vec2(300, height - 220));

    tap("btn_adorn");
    EXPECT_EQ(shownCells().size(), 6);
    EXPECT_EQ(grid().innerSize().height, 450);
    tap("btn_prac");
    ASSERT_EQ(shownCells().size(), count(1));
    EXPECT_EQ(shownCells()[5]->position(), Vec2(600, grid().innerSize().height - 220));

    tap("btn_arch");
    tap(cellOf(kBox));
    EXPECT_TRUE(isShowing("panel_down"));
    EXPECT_FALSE(isShowing("text_noselect"));
    tap("btn_furn");
    EXPECT_THAT(shownCells(), IsEmpty());
    EXPECT_FALSE(isShowing("panel_down"));
    EXPECT_TRUE(isShowing("text_noselect"));
    EXPECT_EQ(menu_->category(), NewBuildView::Category::Furniture);
    tap("btn_furn");
    EXPECT_THAT(shownCells(), IsEmpty());
    // Furniture clears the grid and hides the detail panel, but the recipe chosen earlier stays
    // selected.
    EXPECT_EQ(menu_->selectedRecipe(), CraftManager::instance->getRecipe(kBox));
}

TEST_F(ConstructionMenu, TheDetailCountsWhatTheBackpackHeldAndBuildsWhenAllIsThere) {
    game().money = 5;
    fill({{kWood, 10}});
    open();
    tap("btn_arch");
    tap(cellOf(kBox));
    ASSERT_EQ(menu_->selectedRecipe(), CraftManager::instance->getRecipe(kBox));
    EXPECT_EQ(showing<ui::Text>("text_exp").string(), "经验:5");
    EXPECT_EQ(showing<ui::Text>("text_townExp").string(), "小镇经验：5");
    // Materials come first, then the time, then the money. Wood is just enough and black; 5 of 10
    // money is short and red.
    EXPECT_THAT(needs(), ElementsAre("10/10", "10秒", "¥5/10"));
    EXPECT_EQ(colourOf("10/10"), kBlack);
    EXPECT_EQ(colourOf("¥5/10"), kToastRed);
    snapshot("detail");

    tap("btn_build");
    ASSERT_NE(refusal(), nullptr);
    EXPECT_EQ(refusal()->style().color, kToastRed);
    EXPECT_FALSE(views().isViewShow(UINAME::SelectCraft));
    // The refusal removes itself within half a second of frames.
    runFor(0.5f);
    EXPECT_EQ(refusal(), nullptr);

    // This is the manager's own recipe, not a copy. The changed time shows once the cell is tapped
    // again, and it has to be put back after the loop.
    CraftRecipe& box = *CraftManager::instance->getRecipe(kBox);
    // Minutes appear from 60 seconds on, and then the seconds are written even when they are 0.
    for (const auto& [seconds, text] : {std::pair{45, "45秒"}, {60, "1分0秒"}, {90, "1分30秒"}}) {
        box.time = seconds * 1000;
        tap(cellOf(kBox));
        EXPECT_EQ(needs().at(1), text);
    }
    box.time = 10000;

    game().money = 10;
    // Tapping the cell again refreshes the detail with the new money; exactly 10 of 10 is enough
    // to build.
    tap(cellOf(kBox));
    tap("btn_build");
    EXPECT_TRUE(views().isViewShow(UINAME::SelectCraft));
}

TEST_F(ConstructionMenu, TheJobListOpensOnTopAndTheMaskCloses) {
    open();
    tap("btn_making");
    EXPECT_EQ(
        std::ranges::count_if(menu_->children(),
                              [](const Ref<Node>& child) { return dynamic_cast<MakingView*>(child.get()) != nullptr; }),
        1);
    snapshot("jobs");
    // The job list is the topmost child and would lie over the mask, so it is taken away before
    // the tap near the corner closes the menu.
    menu_->children().back()->removeFromParent();
    step();
    tap(Vec2{20, 20});
    EXPECT_EQ(menu_->parent(), nullptr);
}

}  // namespace
}  // namespace kyv
