#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

class Building;
struct CraftRecipe;

/// A small pop-up that asks how many times to craft a recipe in a building, and hands the order to the worker
/// choice. It has no view id: its creator adds it. Main thread.
class MakingNumView : public BaseView {
public:
    MakingNumView(CraftRecipe* recipe, Vec2 position, Building* building);
    ~MakingNumView() override;

    /// Null when the scene cannot be loaded.
    static Ref<MakingNumView> create(CraftRecipe* recipe, Vec2 position, Building* building);

    /// Shows the count, black when it can be made and red otherwise.
    void updateContentText();
    void checkCanBuy();
    /// Tells the production panel and leaves, on a released touch. Nothing of this pop-up calls it.
    void panelBoxCallBack(TouchPhase phase);

    int count() const { return count_; }
    bool canMake() const { return canMake_; }

protected:
    void initUI() override;
    void bindEvents() override;

private:
    void leftBtnCallBack();
    void rightBtnCallBack();
    void okBtnCallBack();

    CraftRecipe* recipe_;
    Weak<Building> building_;
    Vec2 position_;
    int count_ = 1;
    bool canMake_ = true;
};

}  // namespace kyv
