#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

/// The user agreement. Main thread.
class LoginAgreementView : public BaseView {
public:
    static Ref<LoginAgreementView> create();
};

}  // namespace kyv
