#include "views/cards/NewCardView.h"

namespace kyv {

void NewCardView::initData() { NOT_BUILT("cards"); }

}  // namespace kyv
