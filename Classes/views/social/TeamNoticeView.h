#pragma once

#include <functional>

#include "foundation/ui/BaseView.h"

namespace kyv {

/// The team's questions and notices. Main thread.
class TeamNoticeView : public BaseView {
public:
    void getTeleportation();
    void setOkButtonCallBack(std::function<void()> callback);
    void setNoButtonCallBack(std::function<void()> callback);
};

}  // namespace kyv
