#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

/// Offers a locked area for its price. Main thread.
class UnLockMapView : public BaseView {
public:
    static Ref<UnLockMapView> create();

    void generateData(int areaId);
};

}  // namespace kyv
