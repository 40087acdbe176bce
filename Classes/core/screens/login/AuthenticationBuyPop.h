#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

/// The real-name reminder before a purchase. Main thread.
class AuthenticationBuyPop : public BaseView {
public:
    static Ref<AuthenticationBuyPop> create();

protected:
    void initUI() override;
    void bindEvents() override;
};

}  // namespace kyv
