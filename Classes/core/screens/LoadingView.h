#pragma once

#include <string>

#include "foundation/ui/BaseView.h"

namespace kyv {

/// The start-up and reconnect screen. Main thread.
class LoadingView : public BaseView {
public:
    static Ref<LoadingView> create();

    void setPercentValue(float percent, const std::string& text);
    void setPercentValue(int done, int total);
    /// Also hides the title and the tips button, for good.
    void setVisitPercentValue(float percent, const std::string& text);
    /// Builds the background and the tip, the first time only.
    void showSpine();
};

}  // namespace kyv
