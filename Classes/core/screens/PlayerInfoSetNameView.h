#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

/// The rename form. Main thread.
class PlayerInfoSetNameView : public BaseView {
public:
    static Ref<PlayerInfoSetNameView> create();

protected:
    void initUI() override;
    void bindEvents() override;
};

}  // namespace kyv
