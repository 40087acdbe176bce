/*
 * Replaces the depth from `MapProp` with one falling as `mapPos.y` grows.
 */
#include "world/objects/props/MinePortal.h"

namespace kyv {

void MinePortal::setType(int itemId) {
    MapProp::setType(itemId);
    setZ(65535 - mapPos.y, 100);
}

}  // namespace kyv
