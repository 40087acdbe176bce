#include "views/crafting/TerrainSelectView.h"

namespace kyv {

void TerrainSelectView::setData(int) { NOT_BUILT("crafting"); }

}  // namespace kyv
