#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

struct CraftRecipe;

/// A recipe in a workshop's grid: the product, its name and the time of one craft. It hangs from its position, its
/// middle there. Main thread.
class NpcCraftNode : public BaseView {
public:
    static Ref<NpcCraftNode> create();

    void setData(const CraftRecipe* recipe, bool locked);
};

}  // namespace kyv
