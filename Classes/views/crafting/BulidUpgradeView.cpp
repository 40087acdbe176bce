#include "views/crafting/BulidUpgradeView.h"

namespace kyv {

void BulidUpgradeView::getCraftRecipe(const CraftRecipe*, Building*) { NOT_BUILT("crafting"); }

void BulidUpgradeView::initdata() { NOT_BUILT("crafting"); }

}  // namespace kyv
