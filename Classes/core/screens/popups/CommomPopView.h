#pragma once

#include "core/screens/popups/PopupView.h"

namespace kyv {

/// The yes/no pop-up. Main thread.
class CommomPopView : public PopupView {
public:
    CommomPopView() : PopupView(UINAME::CommomPop) {}
    static Ref<CommomPopView> create();

    /// `buttonMode` is the number of buttons: 0, 1 or 2.
    void setContent(const std::string& text, int buttonMode, bool indent = false);
    void setContentFontSize(int size);
    void setSummonCardContent(const std::string& text, int lineCount, int buttonMode);
    void setResetGame();
    /// Off for a question that only its buttons may close.
    void setClosesOnBackgroundTouch(bool closes) { closesOnBackgroundTouch_ = closes; }

protected:
    void initUI() override;
    void bindEvents() override;

private:
    bool closesOnBackgroundTouch_ = true;
};

}  // namespace kyv
