#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

/// Base of the pop-ups whose buttons run what the opener has handed over, and then close them. Main thread.
class PopupView : public BaseView {
public:
    using Callback = std::function<void()>;

    explicit PopupView(UINAME id) : id_(id) {}

    void setOkButtonCallBack(Callback callback) { ok_ = std::move(callback); }
    void setNoButtonCallBack(Callback callback) { no_ = std::move(callback); }
    void setOneBtnCallBack(Callback callback) { one_ = std::move(callback); }

protected:
    /// Runs the callback, if there is one, and closes the pop-up that is open under this one's id.
    void answer(Callback callback);
    void bindButton(std::string_view name, const Callback& callback);

    Callback ok_;
    Callback no_;
    Callback one_;

private:
    UINAME id_;
};

}  // namespace kyv
