#pragma once

#include "foundation/Common.h"

namespace kyv {

/// Chat between friends. Main thread.
class TalkModel {
public:
    static TalkModel* getInstance();
};

}  // namespace kyv
