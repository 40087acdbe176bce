#pragma once

#include "core/screens/loading/LoadingScreen.h"

namespace kyv {

/// The screen that covers a change of map. Main thread.
class LoadingSwitchView : public LoadingScreen {
public:
    LoadingSwitchView() : LoadingScreen("Image_bar") {}
    static Ref<LoadingSwitchView> create();

protected:
    void initUI() override;
};

}  // namespace kyv
