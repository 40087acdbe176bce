#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

/// A refusal over a dimmed window, closed by a touch anywhere. Most callers add it to their own view. Main thread.
class TipErrorView : public BaseView {
public:
    static Ref<TipErrorView> create(const std::string& message = {});

protected:
    void initUI() override;
    void bindEvents() override;
};

}  // namespace kyv
