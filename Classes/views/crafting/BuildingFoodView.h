#pragma once

#include <string_view>
#include <vector>

#include "views/crafting/CraftPanel.h"

namespace engine {
class Skeleton;
}

namespace kyv {

class Building;

/// How a production building's panel is laid out, by the building's item id.
struct FoodLayout {
    /// The name of the layout, as the building's kind.
    std::string_view step;
    /// The skeleton "spine/ui/%d" in the detail frame.
    int animationId = 0;
    Vec2 animationAt;
    int materialColumns = 5;
    Vec2 materialOrigin;
    /// Whether the skeleton rests in "stop" until the first selection.
    bool restsStopped = false;
    /// A backdrop of the detail frame; empty for none.
    std::string_view backdrop;
};
FoodLayout foodLayout(int buildingItemId);

/// The panel on which the player chooses what a production building makes, and how much of it. The opener shows
/// view 36 and calls `initUI` with the building, unless the panel was showing already. Main thread.
class BuildingFoodView : public CraftPanel {
public:
    BuildingFoodView();
    static Ref<BuildingFoodView> create();

    /// The flag changes nothing.
    void initUI(Building* building, bool isKitchen);
    /// Makes the building at the building index the one that the panel crafts in.
    void switchBuilding();

    Building* building() const { return building_.get(); }
    int buildingIndex() const { return buildingIndex_; }

protected:
    using BaseView::initUI;
    void bindEvents() override;
    void selecting(bool first) override;
    void make() override;

private:
    void initData();
    void fillBuildingList();
    void updateLayout();
    void toggleBuildingList();
    void upGrade();

    Weak<Building> building_;
    std::vector<Weak<Building>> kind_;
    int buildingIndex_ = -1;
    bool listOpen_ = false;
    CraftRecipe* upgradeRecipe_ = nullptr;
    Ref<engine::Skeleton> animation_;
    bool animationStarted_ = false;
};

}  // namespace kyv
