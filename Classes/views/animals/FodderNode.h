#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

struct AnimalData;

/// A cell of the silo's list: the animal, its fodder, the amount stored against the capacity, and the days left.
/// Main thread.
class FodderNode : public BaseView {
public:
    static Ref<FodderNode> create();
    /// The icon of a fodder, or a bale of hay where the sheets have none.
    static std::string picture(int fodderId);

    void setData(const AnimalData& animal, int amount, int capacity, int days);
    void resetBg(bool selected);
};

}  // namespace kyv
