#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

class Building;

/// A player-market stall. Main thread.
class MutualMarketViewOnView : public BaseView {
public:
    void setMapData(int itemId, int mapId, bool own, Building* building);
};

}  // namespace kyv
