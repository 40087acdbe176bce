#pragma once

#include <string_view>
#include <vector>

#include "engine/ui/Image.h"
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

    // What the panel's own flow does not call.
    /// `updateCurrInfo`, and at a released touch "make" for the cell's recipe.
    void yesCallBack(const ui::Widget& cell, TouchPhase phase);
    /// Drags a copy of a recipe cell: it shows once the finger has left the cell, follows the finger, and goes when
    /// the touch ends or is cancelled.
    void frameCallBack(const ui::Widget& cell, const Touch& touch);
    /// Whether the finger lies outside the cell.
    static bool checkMoveOutFrame(const ui::Widget& cell, Vec2 screen);
    void removeMoveImg();
    const ui::Image* moveImg() const { return moveImg_.get(); }
    /// "img_1", "img_2", … up to the first that the scene lacks.
    std::vector<ui::Widget*> initNeedImg() const;
    /// A half-size picture of the frame, at (0, 0).
    static Ref<ui::Image> loadImg(std::string_view path);
    void checkFoodBuilding() {}
    void addRecipeLayout() {}
    void updateNeedItem() {}
    void checkMoveInBuilding() {}

protected:
    using BaseView::initUI;
    void bindEvents() override;
    void selecting(bool first) override;
    void buildCraft() override;

private:
    void initData();
    void fillBuildingList();
    void updateLayout();
    void toggleBuildingList();
    /// No "upgrade" for a building without an upgrade recipe.
    void checkUpGradeVisiable();
    void upGrade();

    Weak<Building> building_;
    std::vector<Weak<Building>> kind_;
    int buildingIndex_ = -1;
    bool listOpen_ = false;
    CraftRecipe* upgradeRecipe_ = nullptr;
    Ref<engine::Skeleton> animation_;
    bool animationStarted_ = false;
    Weak<ui::Image> moveImg_;
};

}  // namespace kyv
