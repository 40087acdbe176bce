#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

/// The friends screen. Main thread.
class FriendView : public BaseView {
public:
    void setShouquRedPoint(bool on);
};

}  // namespace kyv
