#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

struct MapUnlockEntry;

/// Offers a locked area for its price. Main thread.
class UnLockMapView : public BaseView {
public:
    static Ref<UnLockMapView> create();

    /// Only the first call counts.
    void generateData(int areaId);

protected:
    void initUI() override;
    void bindEvents() override;

private:
    /// Returns whether all are met.
    bool listDemands(const MapUnlockEntry& area);
    void unlock(const MapUnlockEntry& area);

    bool filled_ = false;
};

}  // namespace kyv
