#pragma once

#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/Common.h"
#include "systems/items/Item.h"

namespace kyv {

/// A price in a row: for each part an icon and a number, which is red while the player has too little. Copper and
/// jade go by `kMoneyItemId` and `kJadeItemId`; an item reads "owned/needed". It is as wide as what it shows, and
/// anchored in its middle. Main thread.
class CostLine : public ui::Widget {
public:
    explicit CostLine(float fontSize = 30) : fontSize_(fontSize) {}

    /// Cheap enough for every frame.
    void show(const std::vector<ItemAmount>& cost);

private:
    struct Entry {
        Ref<ui::Image> icon;
        Ref<ui::Text> number;
    };

    float fontSize_;
    std::vector<Entry> entries_;
};

}  // namespace kyv
