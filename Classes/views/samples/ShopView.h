#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

/// A placeholder store of twenty numbered cells, and the smallest whole screen. Main thread.
class ShopView : public BaseView {
public:
    static Ref<ShopView> create();
    ~ShopView() override;

private:
    void initUI() override;
    void bindEvents() override;
};

}  // namespace kyv
