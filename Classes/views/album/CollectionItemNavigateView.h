#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

/// Lists where an item can be found; a tap on a place walks the avatar there. Main thread.
class CollectionItemNavigateView : public BaseView {
public:
    static Ref<CollectionItemNavigateView> create();

    void initData(int itemId);

protected:
    void bindEvents() override;
};

}  // namespace kyv
