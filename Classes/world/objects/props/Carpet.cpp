/*
 * Shows a carpet at a fixed depth, not one taken from its position.
 */
#include "world/objects/props/Carpet.h"

namespace kyv {

void Carpet::setType(int itemId) {
    constexpr int kFirstOffCentre = 55059;
    constexpr int kLastOffCentre = 55064;
    carpetType = itemId;
    showFrame(fmt::format("carpet_{}", itemId));
    setPos(cellFoot(), false);
    setZ(65532, 4);
    // Both ends are included, six ids in all.
    if (itemId >= kFirstOffCentre && itemId <= kLastOffCentre) {
        setAnchor({0.3f, 0});
    }
}

}  // namespace kyv
