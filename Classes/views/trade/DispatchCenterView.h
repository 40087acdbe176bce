#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

class Building;

/// The storehouse's order board. Main thread.
class DispatchCenterView : public BaseView {
public:
    void getData(Building* building, int itemId);
};

}  // namespace kyv
