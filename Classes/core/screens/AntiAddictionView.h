#pragma once

#include <functional>

#include "foundation/ui/BaseView.h"

namespace kyv {

/// Which notice shows, 1 to 11.
using ANTIADDICTTYPE = int;

/// The play-time and age notices. Main thread.
class AntiAddictionView : public BaseView {
public:
    static Ref<AntiAddictionView> create();

    void setViewType(ANTIADDICTTYPE type);
    void setOkButtonCallBack(std::function<void()> callback);
    /// Shows the age rating.
    void showShiLinTips();
};

}  // namespace kyv
