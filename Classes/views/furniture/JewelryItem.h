#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

class Item;
struct BoxGrid;

/// A cell of the arrangement: a piece in the backpack, or a compartment of the box with its shape and piece. Its
/// origin is the middle of the compartment's first cell. Main thread.
class JewelryItem : public BaseView {
public:
    /// Of a cell of the box's grid; compartments lie that far apart and a little more.
    static constexpr float kCellSide = 200;

    static Ref<JewelryItem> create();

    void setbagData(const Item& item);
    void setboxData(const BoxGrid& grid);
};

}  // namespace kyv
