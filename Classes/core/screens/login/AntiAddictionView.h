#pragma once

#include "core/screens/popups/PopupView.h"

namespace kyv {

/// Which notice shows, 1 to 11.
using ANTIADDICTTYPE = int;

/// The play-time and age notices. Main thread.
class AntiAddictionView : public PopupView {
public:
    AntiAddictionView() : PopupView(UINAME::AntiAddiction) {}
    static Ref<AntiAddictionView> create();
    /// Opens the notice with the full rules.
    static void showRules();

    void setViewType(ANTIADDICTTYPE type);
    /// Shows the age rating.
    void showShiLinTips() { setShown("Image_tips", true); }

protected:
    void initUI() override;
    void bindEvents() override;
};

}  // namespace kyv
