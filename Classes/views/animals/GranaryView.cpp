#include "views/animals/GranaryView.h"

namespace kyv {

void GranaryView::initData(Granary*) { NOT_BUILT("animals"); }

}  // namespace kyv
