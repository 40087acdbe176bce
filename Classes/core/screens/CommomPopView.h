#pragma once

#include <functional>
#include <string>

#include "foundation/ui/BaseView.h"

namespace kyv {

/// The yes/no pop-up. Main thread.
class CommomPopView : public BaseView {
public:
    static Ref<CommomPopView> create();

    /// `buttonMode` is the number of buttons: 0, 1 or 2.
    void setContent(const std::string& text, int buttonMode, bool indent = false);
    void setContentFontSize(int size);
    void setSummonCardContent(const std::string& text, int lineCount, int buttonMode);
    void setResetGame();
    void setOkButtonCallBack(std::function<void()> callback);
    void setNoButtonCallBack(std::function<void()> callback);
    /// Off for a question that only its buttons may close.
    void setClosesOnBackgroundTouch(bool closes);
};

}  // namespace kyv
