#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

/// A page of the tutorial picture book. Main thread.
class NewGuideView : public BaseView {
public:
    void setData(int guideId);
};

}  // namespace kyv
