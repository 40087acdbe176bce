#include "views/album/ItemIntroduceView.h"

namespace kyv {

void ItemIntroduceView::setData(int) { NOT_BUILT("album"); }

}  // namespace kyv
