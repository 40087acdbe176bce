#include "views/crafting/BulidUpgradeView.h"

namespace kyv {

BulidUpgradeView::~BulidUpgradeView() = default;

void BulidUpgradeView::initUI() { NOT_BUILT("crafting"); }

void BulidUpgradeView::bindEvents() { NOT_BUILT("crafting"); }

void BulidUpgradeView::getCraftRecipe(const CraftRecipe*, Building*) { NOT_BUILT("crafting"); }

void BulidUpgradeView::initdata() { NOT_BUILT("crafting"); }

void BulidUpgradeView::getCurrentCard(CharacterCard*) { NOT_BUILT("crafting"); }

void BulidUpgradeView::finishBulid() { NOT_BUILT("crafting"); }

}  // namespace kyv
