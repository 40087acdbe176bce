#pragma once

#include "core/screens/loading/LoadingScreen.h"

namespace kyv {

/// The start-up and reconnect screen. Main thread.
class LoadingView : public LoadingScreen {
public:
    LoadingView() : LoadingScreen("LoadingBar_res") {}
    static Ref<LoadingView> create();

    /// Also hides the title and the tips button, for good.
    void setVisitPercentValue(float percent, const std::string& text);
    /// Builds the background and the tip, the first time only.
    void showSpine();

private:
    bool backgroundPending_ = true;
};

}  // namespace kyv
