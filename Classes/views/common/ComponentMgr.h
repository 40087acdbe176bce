#pragma once

#include "engine/scene/Node.h"
#include "foundation/Common.h"

namespace kyv {

/// Builds the tooltips that several views show beside an item. Main thread.
class ComponentMgr {
public:
    static ComponentMgr* getInstance();

    /// Where the item comes from. Null when a view was opened instead, or there is nothing to show.
    Ref<Node> createItemSourceNode(int itemId);
    /// A recipe's name, icon, price and seller. Null for an unknown item.
    Ref<Node> createPeiFangDesNode(int itemId);
};

}  // namespace kyv
