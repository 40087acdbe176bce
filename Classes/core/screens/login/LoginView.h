#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

/// The choice between the production server and two for development. Main thread.
class LoginView : public BaseView {
public:
    static Ref<LoginView> create();

protected:
    void initUI() override;
    void bindEvents() override;

private:
    void choose(int number);
};

}  // namespace kyv
