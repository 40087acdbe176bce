#pragma once

#include <functional>

#include "views/crafting/CraftPanel.h"

namespace kyv {

/// The work bench's crafting panel: the recipes of two types on two tabs, each split into three sub-tabs, some of
/// them under a build limit. It fills itself when view 60 is made, and crafts without a building. Main thread.
class WorkingTableView : public CraftPanel {
public:
    static constexpr int kIndoor = 1;
    static constexpr int kOutdoor = 2;
    /// The context guide that opens the bench on its outdoor decorations.
    static constexpr int kBenchGuide = 10;

    WorkingTableView();
    static Ref<WorkingTableView> create();

    void update(float dt) override;

    void updateScrollView(int type, int subtype);
    /// A clear area over the recipe's cell for a tutorial to point at; null when the list shows no such recipe.
    Node* getGuideNodeById(int recipeId);

    int tab() const { return tab_; }
    int subTab() const { return subTab_; }

    /// One-shot tutorial hooks: at a tap on the cell of recipe 40, and at "make".
    std::function<void()> cellGuideCallBack;
    std::function<void()> makeGuideCallBack;
    /// Raised with a guide node, and lowered when the recipe cells are made again, which takes the node away.
    bool guideFlag = false;

protected:
    void initUI() override;
    void bindEvents() override;
    int allowedCrafts(const CraftRecipe& recipe) override;
    void selecting(bool first) override;
    void cellTapped(ui::Widget& cell) override;
    void buildCraft() override;

private:
    void initData();
    void toggleLimits();
    /// Shows on the limit text the made count as the craft model now has it, which a refused craft, or the server's
    /// list of limits, changes while the bench is open.
    void followMadeCount();
    void openAlbum();

    int tab_ = kIndoor;
    int subTab_ = 1;
    Weak<ui::Text> limitText_;
    /// The made count that the limit text shows.
    int limitMade_ = 0;
};

}  // namespace kyv
