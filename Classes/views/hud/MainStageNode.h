#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

/// The title card for a stage of the story, centred on the node's position. Main thread.
class MainStageNode : public BaseView {
public:
    static Ref<MainStageNode> create();

    void setData(const std::string& text);
};

}  // namespace kyv
