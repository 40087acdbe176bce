#include "views/crafting/BuildingFoodView.h"

namespace kyv {

void BuildingFoodView::initUI(Building*, bool) { NOT_BUILT("crafting"); }

}  // namespace kyv
