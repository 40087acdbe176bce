#pragma once

#include <string>

#include "foundation/ui/BaseView.h"

namespace kyv {

/// The screen that covers a change of map. Main thread.
class LoadingSwitchView : public BaseView {
public:
    static Ref<LoadingSwitchView> create();

    void setPercentValue(int done, int total);
    void setPercentValue(float percent, const std::string& text);
};

}  // namespace kyv
