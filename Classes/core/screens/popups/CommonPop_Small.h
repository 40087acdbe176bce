#pragma once

#include "core/screens/popups/ChoicePopup.h"

namespace kyv {

/// The small confirmation. Main thread.
class CommonPop_Small : public ChoicePopup {
public:
    CommonPop_Small() : ChoicePopup(UINAME::CommonPopSmall) {}
    static Ref<CommonPop_Small> create();

    // Each asks its own fixed question; the text is not shown.
    void initTpUI(const std::string& text = {});
    void unLockTp(const std::string& text = {});
    void unLockMail(const std::string& text = {});

    void setCardContent(const std::string& text, bool twoButtons);

private:
    void ask(const std::string& question);
};

}  // namespace kyv
