#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

/// The player's cards. Main thread.
class NewCardView : public BaseView {
public:
    void initData();
};

}  // namespace kyv
