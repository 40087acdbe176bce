#include "views/cards/BedRecoverView.h"

namespace kyv {

void BedRecoverView::getData(Bed*) { NOT_BUILT("cards"); }

}  // namespace kyv
