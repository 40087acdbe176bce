#include "views/trade/NewNpcShopView.h"

namespace kyv {

void NewNpcShopView::initData(int) { NOT_BUILT("trade"); }

}  // namespace kyv
