#pragma once

#include "world/objects/MapObject.h"

namespace kyv {

/// An item's picture that stands on a cell and does nothing.
class MapProp : public MapObject {
public:
    static Ref<MapProp> create() { return make<MapProp>(); }
    /// The cell must be set first.
    virtual void setType(int itemId);
    void clearSelf() { destroy(); }

    int propType = 0;
};

}  // namespace kyv
