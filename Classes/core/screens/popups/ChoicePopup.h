#pragma once

#include "core/screens/popups/PopupView.h"

namespace kyv {

/// A pop-up with "enter", "cancel" and "oneBtn", none of which shows until a setter chooses it. Main thread.
class ChoicePopup : public PopupView {
public:
    using PopupView::PopupView;

    /// These pop-ups have their own sizes of type.
    void setContentFontSize(int) {}

protected:
    void initUI() override;
    void bindEvents() override;
    void showTwoButtons(bool shown);
};

}  // namespace kyv
