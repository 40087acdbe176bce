#pragma once

#include "core/screens/popups/PopupView.h"

namespace kyv {

/// Asks before an update is downloaded. Main thread.
class HotUpdateView : public PopupView {
public:
    HotUpdateView() : PopupView(UINAME::HotUpdate) {}
    static Ref<HotUpdateView> create();

    void setContent(const std::string& text);

protected:
    void initUI() override;
    void bindEvents() override;
};

}  // namespace kyv
