#pragma once

#include <string>

#include "foundation/ui/BaseView.h"

namespace kyv {

/// The mine's lift: a button for every fifth layer, usable down to the deepest layer reached, and one back to the
/// entrance hall. Main thread.
class MineLiftView : public BaseView {
public:
    static Ref<MineLiftView> create();

protected:
    /// Sets the layer buttons up for the deepest layer reached, each time the progress arrives.
    void initUI() override;
    void bindEvents() override;

private:
    void selectLayer(int layer);

    std::string selected_;
    /// The progress is asked for only once the view is bound; until it arrives the buttons do nothing.
    bool bound_ = false;
};

}  // namespace kyv
