#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

/// The album's item page. Main thread.
class CollectionItemView : public BaseView {
public:
    void rewardBtnCallback();
    void singleRewardBtnCallback();
};

}  // namespace kyv
