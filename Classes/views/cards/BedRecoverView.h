#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

class Bed;

/// Puts a card to bed. Main thread.
class BedRecoverView : public BaseView {
public:
    void getData(Bed* bed);
};

}  // namespace kyv
