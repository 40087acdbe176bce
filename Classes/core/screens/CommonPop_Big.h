#pragma once

#include <functional>
#include <string>

#include "foundation/ui/BaseView.h"

namespace kyv {

/// The large pop-up, which also lists a mine's ores. Main thread.
class CommonPop_Big : public BaseView {
public:
    static Ref<CommonPop_Big> create();

    /// `buttonMode` is the number of buttons: 0, 1 or 2.
    void setContent(const std::string& text, const std::string& buttonCaption, int buttonMode, bool alignLeft);
    void setTitle(const std::string& text);
    void setReward();
    void setOkButtonCallBack(std::function<void()> callback);
    void setNoButtonCallBack(std::function<void()> callback);
    void setOneBtnCallBack(std::function<void()> callback);
};

}  // namespace kyv
