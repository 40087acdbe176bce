#pragma once

#include <functional>
#include <string>

#include "foundation/ui/BaseView.h"

namespace kyv {

/// The small confirmation. Main thread.
class CommonPop_Small : public BaseView {
public:
    static Ref<CommonPop_Small> create();

    // Each asks its own fixed question; the text is not shown.
    void initTpUI(const std::string& text = {});
    void unLockTp(const std::string& text = {});
    void unLockMail(const std::string& text = {});

    void setCardContent(const std::string& text, bool twoButtons);
    void setOkButtonCallBack(std::function<void()> callback);
    void setNoButtonCallBack(std::function<void()> callback);
    void setOneBtnCallBack(std::function<void()> callback);
};

}  // namespace kyv
