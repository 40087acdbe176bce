#pragma once

#include "world/objects/MapObject.h"

namespace kyv {

/// A carpet, lying flat on its lower-left cell.
class Carpet : public MapObject {
public:
    static Ref<Carpet> create() { return make<Carpet>(); }
    /// The cell must be set first.
    void setType(int itemId);

    int carpetType = 0;  ///< The item id.
    int beauty = 0;
};

}  // namespace kyv
