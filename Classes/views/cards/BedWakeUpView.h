#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

/// Asks before a sleeping card is woken. Main thread.
class BedWakeUpView : public BaseView {
public:
    void getData(int cardId);
};

}  // namespace kyv
