#include "views/cards/NewSquadView.h"

namespace kyv {

void NewSquadView::initData() { NOT_BUILT("cards"); }

}  // namespace kyv
