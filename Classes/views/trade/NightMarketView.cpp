#include "views/trade/NightMarketView.h"

namespace kyv {

void NightMarketView::setMapData(int, int, Building*) { NOT_BUILT("trade"); }

}  // namespace kyv
