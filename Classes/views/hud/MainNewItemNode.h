#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

/// The banner for an item that is new to the codex, hanging from its upper-left corner. Main thread.
class MainNewItemNode : public BaseView {
public:
    static Ref<MainNewItemNode> create();

    void setData(int itemId);

protected:
    void initUI() override { setTintsChildren(true); }
};

}  // namespace kyv
