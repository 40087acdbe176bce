#pragma once

#include <functional>
#include <string>

#include "foundation/ui/BaseView.h"

namespace kyv {

/// A tutorial's hint, which a touch anywhere confirms. Main thread.
class GuideView : public BaseView {
public:
    static Ref<GuideView> create();

    void setContent(const std::string& text);
    void hideContent();
    void setOkButtonCallBack(std::function<void()> callback);
};

}  // namespace kyv
