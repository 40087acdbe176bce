#include "views/trade/DispatchCenterView.h"

namespace kyv {

void DispatchCenterView::getData(Building*, int) { NOT_BUILT("trade"); }

}  // namespace kyv
