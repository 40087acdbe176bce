#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

class CollectionItemView;
enum class CollectionChildType : int;

/// The album. Main thread.
class MainCollectionView : public BaseView {
public:
    void initData();
    void jumpCollectionFrame(CollectionChildType page, int itemId);
    /// Null until the item page is built.
    CollectionItemView* itemPage();
};

}  // namespace kyv
