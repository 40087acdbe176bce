#pragma once

#include <vector>

#include "engine/render/SpriteFrame.h"
#include "foundation/Common.h"

namespace kyv {

/// Chooses one of the 47 frames "farm1" to "farm47" for a patch of farmland. Neighbours are named as on a numeric
/// keypad: 8 is above, 7 above and to the left, and so on. Main thread.
class FarmlandProvider {
public:
    static FarmlandProvider* getInstance();

    /// The number of the frame for farmland with these neighbours.
    static int getFarmlandNumber(std::vector<int> neighbours);
    /// Null when the sheets lack it.
    Ref<SpriteFrame> getFarmlandFrame(std::vector<int> neighbours) const;
};

}  // namespace kyv
