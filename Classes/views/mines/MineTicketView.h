#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

/// Asks at the mine's entrance whether to pay a ticket and go in. Main thread.
class MineTicketView : public BaseView {
public:
    static Ref<MineTicketView> create();

protected:
    void initUI() override;
    void bindEvents() override;
};

}  // namespace kyv
