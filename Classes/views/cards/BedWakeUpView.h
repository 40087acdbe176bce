#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

/// Asks before a sleeping card is woken, with the time that its rest still needs. Main thread.
class BedWakeUpView : public BaseView {
public:
    static Ref<BedWakeUpView> create();

    void getData(int cardId);
    /// Wakes the card with the stamina earned so far, which closes the view.
    void yes();
    void no();

    int cardId = -1;

protected:
    void initUI() override;
    void bindEvents() override;
};

}  // namespace kyv
