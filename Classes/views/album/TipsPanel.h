#pragma once

#include "engine/ui/Widget.h"
#include "foundation/Common.h"

namespace kyv {

/// The picture that points at a place, which the album's item page puts over itself. Main thread.
class TipsPanel : public ui::Widget {
public:
    /// The picture hangs with its anchor at a tenth of its width. The two numbers are not read.
    static Ref<TipsPanel> create(int itemId, int kind, float scale);
    /// The picture from its corner; `withCloser` adds a layer over the window whose tap removes the panel, while a tap
    /// on the picture does not. The number is not read.
    static Ref<TipsPanel> create(int itemId, float scale, bool withCloser);

    virtual void initUI() {}
};

}  // namespace kyv
