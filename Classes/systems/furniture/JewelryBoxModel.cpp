/*
 * Hands out the one shared jewelry box model, constructed on the first call.
 */
#include "systems/furniture/JewelryBoxModel.h"

namespace kyv {

JewelryBoxModel* JewelryBoxModel::getInstance() {
    static JewelryBoxModel instance;
    return &instance;
}

void JewelryBoxModel::reqGetJewelryBoxList(int, int) { NOT_BUILT("cards"); }

}  // namespace kyv
