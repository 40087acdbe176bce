#pragma once

#include "foundation/ui/BaseView.h"
#include "views/common/KeptItem.h"

namespace kyv {

/// Asks before a stack is destroyed, and says what that pays. It closes when the stack has left its slot. Main thread.
class BagDestoryItemView : public BaseView {
public:
    static Ref<BagDestoryItemView> create();

    /// `uniqueId` is the backpack slot.
    void getData(int itemId, int uniqueId);
    void initData();

protected:
    void initUI() override;
    void bindEvents() override;

private:
    void sure();

    KeptItem item_;
};

}  // namespace kyv
