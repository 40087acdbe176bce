#pragma once

#include "foundation/Common.h"
#include "foundation/ui/BaseView.h"

namespace kyv {

/// The frame that highlights a place for a guide: a node whose origin is the middle of the framed area, with the
/// frame "kuang" of the given size around it. Main thread.
class GuideKuang : public BaseView {
public:
    /// Null when the scene cannot be loaded.
    static Ref<GuideKuang> create(Size size);

    void initUI(Size size);

protected:
    using BaseView::initUI;
};

}  // namespace kyv
