#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

class Building;
struct CraftRecipe;

/// Upgrades or repairs a building. Main thread.
class BulidUpgradeView : public BaseView {
public:
    void getCraftRecipe(const CraftRecipe* recipe, Building* target);
    void initdata();

    Weak<Building> building;
};

}  // namespace kyv
