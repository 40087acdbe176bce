#include "views/animals/AnimalHouseView.h"

namespace kyv {

void AnimalHouseView::setMapData(int, int, int) { NOT_BUILT("animals"); }

}  // namespace kyv
