#include "views/social/ShowBoardView.h"

namespace kyv {

void ShowBoardView::getBuildid(int, const CraftRecipe*, Building*) { NOT_BUILT("social"); }

void ShowBoardView::getInvited(int, int) { NOT_BUILT("social"); }

void ShowBoardView::initData() { NOT_BUILT("social"); }

}  // namespace kyv
