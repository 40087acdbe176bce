#pragma once

#include "world/objects/MapObject.h"

namespace kyv {

/// A rock or ore chest in the mines. Steps on the object workers.
class Mine : public MapObject {
public:
    void initState();
    /// True when `power` breaks it. Without `hit` it is only asked.
    bool hurt(int power, bool hit);
    void clearSelf();

    int itemId = 0;
    int hardness = 0;
    int hp = 0;
    bool breakable = false;
    bool chest = false;
    bool beingMined = false;
    bool chestRequested = false;
};

}  // namespace kyv
