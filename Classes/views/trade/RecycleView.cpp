#include "views/trade/RecycleView.h"

namespace kyv {

void RecycleView::initData() { NOT_BUILT("trade"); }

}  // namespace kyv
