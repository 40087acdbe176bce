// The bar on which a fish is reeled in.

#include "views/hud/MainView.h"

namespace kyv {

void MainView::setFinishUIActive(bool, bool) { NOT_BUILT("animals"); }

void MainView::reelIn() { NOT_BUILT("animals"); }

void MainView::drainFishBar() { NOT_BUILT("animals"); }

}  // namespace kyv
