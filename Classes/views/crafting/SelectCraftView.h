#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

enum class FromView { Craft = 0, PierVisit = 1, BuildingUpgrade = 2, CraftInBuilding = 3 };

/// Chooses the card that does a job. Main thread.
class SelectCraftView : public BaseView {
public:
    FromView fromView = FromView::Craft;
};

}  // namespace kyv
