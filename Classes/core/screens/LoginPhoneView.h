#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

/// Login by phone number and code. Main thread.
class LoginPhoneView : public BaseView {
public:
    static Ref<LoginPhoneView> create();
};

}  // namespace kyv
