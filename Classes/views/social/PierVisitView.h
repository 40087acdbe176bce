#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

class Building;

/// Sends a card visiting from the pier. Main thread.
class PierVisitView : public BaseView {
public:
    void getFriend();
    void getBuildId(int itemId, Building* building);
    void initData();
};

}  // namespace kyv
