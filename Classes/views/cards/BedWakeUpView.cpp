#include "views/cards/BedWakeUpView.h"

namespace kyv {

void BedWakeUpView::getData(int) { NOT_BUILT("cards"); }

}  // namespace kyv
