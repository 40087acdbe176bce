#include "views/townsfolk/SendNpcGiftView.h"

namespace kyv {

void SendNpcGiftView::initData(int) { NOT_BUILT("townsfolk"); }

}  // namespace kyv
