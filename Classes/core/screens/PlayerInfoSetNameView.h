#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

/// The rename form. Main thread.
class PlayerInfoSetNameView : public BaseView {
public:
    static Ref<PlayerInfoSetNameView> create();
};

}  // namespace kyv
