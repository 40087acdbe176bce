/*
 * Places wall decorations and lamps; set `isLight`, and a lamp's cell, before `setPos`, which
 * branches on them.
 */
#include "world/objects/props/WallDecor.h"

namespace kyv {

void WallDecor::setTypeId(int itemId) {
    decorType = itemId;
    showFrame(fmt::format("walldecor_{}", itemId));
}

void WallDecor::setPos(Vec2 position, bool updateZ) {
    if (isLight) {
        MapObject::setPos(cellFoot(), false);
        setZ(depthAt(mapPos.y + 21), orderAt(mapPos.y + 1));
        return;
    }
    MapObject::setPos(position, updateZ);
    const Size box = boundingBox().size();
    // The position is the lower edge, so the rectangle starts one height above it.
    decorRect = {position.x, position.y - box.height, box.width - 1, box.height - 1};
}

}  // namespace kyv
