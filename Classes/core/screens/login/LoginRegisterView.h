#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

/// The registration page. Main thread.
class LoginRegisterView : public BaseView {
public:
    static Ref<LoginRegisterView> create();

protected:
    void bindEvents() override;
};

}  // namespace kyv
