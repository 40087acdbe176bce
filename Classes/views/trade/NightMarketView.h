#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

class Building;

/// A night-market stall. Main thread.
class NightMarketView : public BaseView {
public:
    void setMapData(int itemId, int mapId, Building* building);
};

}  // namespace kyv
