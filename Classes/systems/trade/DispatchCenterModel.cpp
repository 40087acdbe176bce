#include "systems/trade/DispatchCenterModel.h"

namespace kyv {

DispatchCenterModel* DispatchCenterModel::getInstance() {
    static DispatchCenterModel instance;
    return &instance;
}

void DispatchCenterModel::reqGetDispatchList(int, int) { NOT_BUILT("trade"); }

}  // namespace kyv
