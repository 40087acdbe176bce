#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

/// A view of nothing but one text. Main thread.
class OnlyLabel : public BaseView {
public:
    static Ref<OnlyLabel> create() { return createView<OnlyLabel>("game/custom/customTextNode.csb"); }
};

}  // namespace kyv
