/*
 * Adds to the base pop-up's reward setup by lowering the single button 46 from wherever it stands,
 * so repeated calls add up.
 */
#include "views/mines/MineCommonView.h"

namespace kyv {

Ref<MineCommonView> MineCommonView::create() { return createView<MineCommonView>("game/mineView/mineCommonView.csb"); }

void MineCommonView::setReward() {
    constexpr float kButtonDrop = 46;
    CommonPop_Big::setReward();
    Node& button = widget<Node>("oneBtn");
    button.setY(button.y() - kButtonDrop);
}

}  // namespace kyv
