#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

class Building;
struct CraftRecipe;

/// The trade side of the bulletin board. Main thread.
class ShowBoardTradeView : public BaseView {
public:
    void getData(int itemId, const CraftRecipe* recipe, Building* building);
    void initData();
};

}  // namespace kyv
