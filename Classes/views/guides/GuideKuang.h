#pragma once

#include "engine/scene/Node.h"
#include "foundation/Common.h"

namespace kyv {

/// The frame that highlights a place for a guide. Main thread.
class GuideKuang : public Node {
public:
    static Ref<GuideKuang> create(Size size);
};

}  // namespace kyv
