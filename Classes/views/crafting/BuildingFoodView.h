#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

class Building;

/// A production building's crafting panel. Main thread.
class BuildingFoodView : public BaseView {
public:
    void initUI(Building* building, bool isKitchen);

protected:
    using BaseView::initUI;
};

}  // namespace kyv
