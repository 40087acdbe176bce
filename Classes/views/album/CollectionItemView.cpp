#include "views/album/CollectionItemView.h"

namespace kyv {

void CollectionItemView::rewardBtnCallback() { NOT_BUILT("album"); }

void CollectionItemView::singleRewardBtnCallback() { NOT_BUILT("album"); }

}  // namespace kyv
