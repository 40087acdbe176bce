/*
 * Puts a prop 20 lower in depth than `MapProp` does.
 */
#include "world/objects/props/MapLight.h"

namespace kyv {

void MapLight::setType(int itemId) {
    MapProp::setType(itemId);
    setZ(z() - 20);
    lit = lit || itemId == kLitItemId;
}

}  // namespace kyv
