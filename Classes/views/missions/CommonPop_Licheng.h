#pragma once

#include <functional>
#include <string>

#include "foundation/ui/BaseView.h"

namespace kyv {

/// The pop-up of a milestone node (view 128): "结局回顾" with the node's text and its buttons, none of whose actions is
/// open yet: each runs its stored callback, says so and closes. Main thread.
class CommonPop_Licheng : public BaseView {
public:
    static Ref<CommonPop_Licheng> create();

    /// 0 shows no button, 1 the single one, 2 the pair; the text hangs below the panel's middle.
    void setContent(const std::string& text, int layout);
    void setOkButtonCallBack(std::function<void()> callback) { okCallback_ = std::move(callback); }
    void setNoButtonCallBack(std::function<void()> callback) { noCallback_ = std::move(callback); }
    void setOneBtnCallBack(std::function<void()> callback) { oneBtnCallback_ = std::move(callback); }
    /// Accepted and ignored.
    void setTitle(const std::string&) {}
    void setContentFontSize(float) {}

protected:
    void initUI() override;
    void bindEvents() override;

private:
    void press(const std::function<void()>& callback);

    std::function<void()> okCallback_;
    std::function<void()> noCallback_;
    std::function<void()> oneBtnCallback_;
};

}  // namespace kyv
