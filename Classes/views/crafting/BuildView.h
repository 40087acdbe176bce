#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "foundation/ui/BaseView.h"

namespace engine::ui {
class Button;
}

namespace kyv {

class BuildLimitNode;
class StartedTip;
struct CraftRecipe;

/// The build catalogue, view 11: the construction recipes of a tab as pages of eight pictures, the time, beauty and
/// costs of the one selected for a count, its build limit by town level, and "make", which hands it to the worker
/// choice. Main thread.
class BuildView : public BaseView {
public:
    static constexpr int kCellsPerPage = 8;
    static constexpr int kColumns = 4;
    static constexpr int kPageButtons = 7;
    static constexpr int kMostCrafts = 10;
    /// Of the copper's label among the costs; the materials' labels have their item ids.
    static constexpr int kCopperTag = 999;
    /// The recipe whose cell the mill tutorial points at.
    static constexpr int kMillRecipe = 38;
    /// The recipe types of the tabs "shengchan", "zhuzhai" and "zhuangshi".
    static constexpr int kTabTypes[] = {3, 10, 16};

    BuildView();
    ~BuildView() override;

    static Ref<BuildView> create();

    void createItemImg(int recipeType, int page);
    void setPageState(int page);
    void updateTextAmount();
    void createBuildSuccessNode();
    void update(float dt) override;

    void initbackpack();
    /// Not used by the catalogue itself: the tally as the backpack stands now.
    void initData() { initbackpack(); }
    // These three need a selected recipe.
    bool limitBeauty() const;
    bool levelLimit() const;
    void createCraftView();

    /// The cell of the recipe with that id on the current page, or null.
    Node* getGuideNodeByItemId(int id);

    /// One-shot tutorial hooks: the first runs when the cell of recipe 38 is tapped, the second when a ready "make" is
    /// pressed.
    std::function<void()> cellGuideCallBack;
    std::function<void()> makeGuideCallBack;

    // What the screen shows, for those who look.
    int tab() const { return tab_; }
    int page() const { return page_; }
    int pageCount() const { return pageCount_; }
    int makeCount() const { return count_; }
    const CraftRecipe* selectedRecipe() const { return selected_; }
    const std::map<int, int>& tally() const { return tally_; }

protected:
    void initUI() override;
    void bindEvents() override;

private:
    /// What a cell's tap handler knows.
    struct Cell {
        CraftRecipe* recipe = nullptr;
        Weak<ui::Text> countLine;
        int limit = 0;
        int column = 0;
        int row = 0;
    };

    void bindPaging();
    void showTab(int tab);
    void addCell(int index, CraftRecipe& recipe);
    void addLockedCell(int index, const CraftRecipe& recipe, int firstLevel);
    void addCountLine(Cell& cell);
    void select(const Cell& cell);
    void showCosts(Vec2 corner);
    void addCostIcon(Vec2 at, std::string_view background, std::string_view icon, int tag, Node& iconLayer);
    void toggleLimits(const Cell& cell);
    void closeLimits();
    void tapCost(Node& icon, int itemId);
    void changeCount(int by);
    void tapMake();
    void started(int recipeId);
    /// Shows on each count line of the page the made count as the craft model now has it, which a refused craft, or
    /// the server's list of limits, changes while the catalogue is open.
    void followMadeCounts();
    bool shortOf(int itemId, int amount) const;
    ui::Text& caption();

    int tab_ = -1;
    Ref<Node> pictures_;
    Ref<Node> texts_;
    Ref<Node> decorations_;
    Ref<Node> materials_;
    Ref<Node> details_;
    CraftRecipe* selected_ = nullptr;
    std::map<int, int> tally_;
    int page_ = 1;
    int count_ = 1;
    int recipeType_ = kTabTypes[0];
    int selectedMade_ = 1;
    int selectedLimit_ = 1;
    Ref<BuildLimitNode> limits_;
    Weak<Node> sourceTip_;
    Weak<StartedTip> tip_;
    float tipTimer_ = 1;
    std::int64_t tipStart_ = 0;
    int tipCount_ = 0;
    const CraftRecipe* tipRecipe_ = nullptr;
    int pageCount_ = 1;
    std::vector<CraftRecipe*> recipes_;
    /// The cells of the page that have a count line.
    std::vector<Cell> counted_;
};

}  // namespace kyv
