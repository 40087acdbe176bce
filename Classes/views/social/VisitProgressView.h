#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

/// The visits under way. Main thread.
class VisitProgressView : public BaseView {
public:
    void initData();
};

}  // namespace kyv
