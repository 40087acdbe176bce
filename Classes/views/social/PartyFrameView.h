#pragma once

#include <cstdint>

#include "foundation/ui/BaseView.h"

namespace kyv {

/// Plans a party. Main thread.
class PartyFrameView : public BaseView {
public:
    /// Day 1 is today; slots 1 to 3 are 12, 19 and 23 o'clock.
    static void timeToIndex(std::int64_t startSeconds, int& day, int& slot);
};

}  // namespace kyv
