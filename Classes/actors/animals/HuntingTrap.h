#pragma once

#include "world/objects/MapObject.h"

namespace kyv {

/// A baited trap on the map. Main thread.
class HuntingTrap : public MapObject {
public:
    /// False when it cannot be taken back now.
    bool tryRetrieve();
    void retrieve();
    void setTrapItemId(int itemId) { trapItemId = itemId; }

    int trapItemId = -1;
};

}  // namespace kyv
