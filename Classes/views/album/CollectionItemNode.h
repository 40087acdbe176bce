#pragma once

#include "engine/scene/Node.h"
#include "foundation/Common.h"

namespace kyv {

/// A cell of the album's item page. Main thread.
class CollectionItemNode : public Node {
public:
    static Ref<CollectionItemNode> create();
};

}  // namespace kyv
