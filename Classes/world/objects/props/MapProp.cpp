/*
 * Shows an item's picture at its cell's foot and sets its depth itself.
 */
#include "world/objects/props/MapProp.h"

namespace kyv {

void MapProp::setType(int itemId) {
    propType = itemId;
    showFrame(fmt::format("prop_{}", itemId));
    setPos(cellFoot(), false);
    setZ(depthAt(mapPos.y + 1), orderAt(mapPos.y + 1));
}

}  // namespace kyv
