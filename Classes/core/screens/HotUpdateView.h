#pragma once

#include <functional>
#include <string>

#include "foundation/ui/BaseView.h"

namespace kyv {

/// Asks before an update is downloaded. Main thread.
class HotUpdateView : public BaseView {
public:
    static Ref<HotUpdateView> create();

    /// `mode` is ignored.
    void setContent(const std::string& text, int mode = 0);
    void setOneBtnCallBack(std::function<void()> callback);
};

}  // namespace kyv
