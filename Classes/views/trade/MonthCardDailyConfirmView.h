#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

/// Asks whether to claim the month card's daily rewards, and claims every one that is due. Main thread.
class MonthCardDailyConfirmView : public BaseView {
public:
    static Ref<MonthCardDailyConfirmView> create();

protected:
    void initUI() override;
    void bindEvents() override;

private:
    void sure();
};

}  // namespace kyv
