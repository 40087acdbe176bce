#pragma once

#include <string>

#include "foundation/ui/BaseView.h"

namespace kyv {

/// The real-name form. Main thread.
class AuthenticationView : public BaseView {
public:
    static Ref<AuthenticationView> create();

    static bool checkIdNumber(const std::string& number);
};

}  // namespace kyv
