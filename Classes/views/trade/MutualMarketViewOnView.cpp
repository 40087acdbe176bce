#include "views/trade/MutualMarketViewOnView.h"

namespace kyv {

void MutualMarketViewOnView::setMapData(int, int, bool, Building*) { NOT_BUILT("trade"); }

}  // namespace kyv
