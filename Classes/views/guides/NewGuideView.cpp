#include "views/guides/NewGuideView.h"

namespace kyv {

void NewGuideView::setData(int) { NOT_BUILT("guides"); }

}  // namespace kyv
