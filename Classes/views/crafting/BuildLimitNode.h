#pragma once

#include <vector>

#include "foundation/ui/BaseView.h"
#include "systems/crafting/CraftRecipe.h"

namespace kyv {

/// The small frame that lists a recipe's build limits, a line for each: from which town level how many are allowed.
/// The build catalogue and the work bench show it for a tapped count line. Main thread.
class BuildLimitNode : public BaseView {
public:
    static Ref<BuildLimitNode> create(Size size);
    /// 327 wide, and 35 high for each entry and one more.
    static Size sizeFor(std::size_t entries);

    void initUI(Size size);
    /// One "等级达到%d可建造%d个" for each entry, from the top.
    void showLimits(const std::vector<CraftRecipe::AmountLimit>& limits);

protected:
    using BaseView::initUI;
    void bindEvents() override {}
};

}  // namespace kyv
