#pragma once

#include "core/screens/popups/PopupView.h"

namespace kyv {

/// A tutorial's hint, which a touch anywhere confirms. Main thread.
class GuideView : public PopupView {
public:
    GuideView() : PopupView(UINAME::Guide) {}
    static Ref<GuideView> create();

    void setContent(const std::string& text) { setText("Text_word", text); }
    void hideContent() { setShown("Image_1", false); }

protected:
    void initUI() override;
    void bindEvents() override;
};

}  // namespace kyv
