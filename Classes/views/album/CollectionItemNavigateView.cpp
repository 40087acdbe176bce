#include "views/album/CollectionItemNavigateView.h"

namespace kyv {

void CollectionItemNavigateView::initData(int) { NOT_BUILT("album"); }

}  // namespace kyv
