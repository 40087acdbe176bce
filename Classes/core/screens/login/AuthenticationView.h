#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

/// The real-name form. Main thread.
class AuthenticationView : public BaseView {
public:
    static Ref<AuthenticationView> create();

    /// Checks a resident identity number's length, birth date, region and check character.
    static bool checkIdNumber(const std::string& number);
    /// The check character that belongs to the first 17 digits.
    static char getChecksum(std::string_view number);

protected:
    void initUI() override;
    void bindEvents() override;

private:
    void authenticate();

    bool agreed_ = true;
};

}  // namespace kyv
