#include "views/social/ShowBoardTradeView.h"

namespace kyv {

void ShowBoardTradeView::getData(int, const CraftRecipe*, Building*) { NOT_BUILT("social"); }

void ShowBoardTradeView::initData() { NOT_BUILT("social"); }

}  // namespace kyv
