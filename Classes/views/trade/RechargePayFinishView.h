#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

/// The picture that tells a store purchase is done, by the tab it was made from. Main thread.
class RechargePayFinishView : public BaseView {
public:
    static Ref<RechargePayFinishView> create();

    /// Tab indices 0 to 3; any other leaves the pictures as they are.
    void setType(int tabIndex);

protected:
    void bindEvents() override;
};

}  // namespace kyv
