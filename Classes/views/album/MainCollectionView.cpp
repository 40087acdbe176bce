#include "views/album/MainCollectionView.h"

namespace kyv {

void MainCollectionView::initData() { NOT_BUILT("album"); }

void MainCollectionView::jumpCollectionFrame(CollectionChildType, int) { NOT_BUILT("album"); }

CollectionItemView* MainCollectionView::itemPage() {
    NOT_BUILT("album");
    return nullptr;
}

}  // namespace kyv
