#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

/// The server choice. Main thread.
class LoginView : public BaseView {
public:
    static Ref<LoginView> create();
};

}  // namespace kyv
