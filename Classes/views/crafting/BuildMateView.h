#pragma once

#include <vector>

#include "foundation/ui/BaseView.h"

namespace engine::ui {
class ScrollView;
}

namespace kyv {

class Building;
struct CraftRecipe;

/// A frame with a row of buildings and a grid of recipes for one building. Nothing fills the two lists yet, so they
/// stay empty; the frame sizes them for the cells that others put there. Opened as view 37. Main thread.
class BuildMateView : public BaseView {
public:
    static constexpr float kRecipeCell = 100;
    static constexpr float kGap = 25;
    static constexpr int kRecipesPerRow = 9;
    static constexpr float kBuildingCell = 175;

    ~BuildMateView() override;
    static Ref<BuildMateView> create();

    void initUI(Building* building);
    /// Fetches the building's recipes again.
    void initData();
    /// Makes both lists large enough for their cells.
    void setScroll();

    const std::vector<CraftRecipe*>& recipes() const { return recipes_; }
    /// The recipe cells and the detail pop-up, which code outside this frame provides.
    std::vector<Ref<Node>> recipeCells;
    Weak<Node> detailPopUp;

protected:
    using BaseView::initUI;
    void bindEvents() override;

private:
    void hideDetails();

    Weak<Building> building_;
    ui::ScrollView* buildings_ = nullptr;
    ui::ScrollView* crafts_ = nullptr;
    std::vector<CraftRecipe*> recipes_;
};

}  // namespace kyv
