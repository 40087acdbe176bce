#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

/// The user agreement. Main thread.
class LoginAgreementView : public BaseView {
public:
    static Ref<LoginAgreementView> create();

    /// Opens the page with that text.
    static void show(const std::string& text);
    void setData(const std::string& text);

protected:
    void initUI() override;
    void bindEvents() override;
};

}  // namespace kyv
