#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

class Granary;

/// The fodder silo's panel. Main thread.
class GranaryView : public BaseView {
public:
    void initData(Granary* granary);
};

}  // namespace kyv
