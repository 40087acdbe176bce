#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

/// A pet house's panel. Main thread.
class AnimalHouseView : public BaseView {
public:
    void setMapData(int buildingId, int itemId, int mapId);
};

}  // namespace kyv
