#pragma once

#include "core/screens/popups/ChoicePopup.h"

namespace kyv {

/// The large pop-up, which also lists a mine's ores. Main thread.
class CommonPop_Big : public ChoicePopup {
public:
    CommonPop_Big() : ChoicePopup(UINAME::CommonPopBig) {}
    static Ref<CommonPop_Big> create();

    /// `buttonMode` is the number of buttons: 0, 1 or 2.
    void setContent(const std::string& text, const std::string& buttonCaption, int buttonMode, bool alignLeft);
    /// Each call adds one more title.
    void setTitle(const std::string& text);
    /// Lists the ores of the mine controller's rewards under the text; each call adds one more list.
    virtual void setReward();

protected:
    /// For a notice of another id that looks the same.
    explicit CommonPop_Big(UINAME id) : ChoicePopup(id) {}

    void bindEvents() override;
};

}  // namespace kyv
