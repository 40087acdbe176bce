#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

class Box;

/// A chest beside the backpack. Main thread.
class StorageView : public BaseView {
public:
    static Ref<StorageView> create();

    void setBoxId(int boxId);
    void setBoxObj(Box* box);
};

}  // namespace kyv
