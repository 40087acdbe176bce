#pragma once

#include "world/objects/MapObject.h"

namespace kyv {

/// A decoration or a lamp on a wall.
class WallDecor : public MapObject {
public:
    static Ref<WallDecor> create() { return make<WallDecor>(); }
    /// A lamp keeps to its cell, whatever the position.
    void setPos(Vec2 position, bool updateZ) override;
    void setTypeId(int itemId);

    int decorType = 0;  ///< The item id.
    bool recyclable = false;
    Rect decorRect;  ///< In map pixels.
    bool isLight = false;
};

}  // namespace kyv
