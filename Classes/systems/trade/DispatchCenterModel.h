#pragma once

#include "foundation/Common.h"

namespace kyv {

/// The storehouse's orders. Main thread.
class DispatchCenterModel {
public:
    static DispatchCenterModel* getInstance();

    void reqGetDispatchList(int buildingId, int mapId);
};

}  // namespace kyv
