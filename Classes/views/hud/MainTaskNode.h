#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

/// A mission's name with a mark for news. Main thread.
class MainTaskNode : public BaseView {
public:
    static Ref<MainTaskNode> create();

    void setData(const std::string& text, bool warning);
};

}  // namespace kyv
