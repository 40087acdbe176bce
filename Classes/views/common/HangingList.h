#pragma once

#include <functional>
#include <vector>

#include "engine/ui/ScrollView.h"
#include "foundation/Common.h"
#include "views/common/KeptItem.h"

/// The lists of the shops and the recycle bin: cells that hang from points in rows, each with a touch area over it,
/// rebuilt from scratch on every change. Main thread.
namespace kyv {

struct HangingList {
    int columns;
    float firstX;
    Size step;
    /// Of a touch area, and of a cell.
    Size cell;
    /// Up to this many cells the scene's height holds them; beyond, the content is as high as its rows.
    int fitting;
    /// Between rows.
    float gap;

    constexpr Vec2 point(int index, float top) const {
        return {firstX + static_cast<float>(index % columns) * step.width,
                top - static_cast<float>(index / columns) * step.height};
    }
    /// Clears the list and sizes it for `count` cells; returns the height from which the rows hang.
    float prepare(ui::ScrollView& list, int count) const;
    /// A transparent area over cell `index`, named "cell%d" by it, which calls `onEnd` when a touch ends on it.
    void addArea(ui::ScrollView& list, int index, float top, std::function<void()> onEnd) const;
};

/// Backpack stacks five to a row, as the NPC shop's sell list and both lists of the recycle bin show them.
inline constexpr HangingList kStackList{5, 68, {153, 170}, {138, 165}, 20, 5};

/// Fills the list with a cell for each stack; a tap on one calls `onTap` with its index.
void showStacks(ui::ScrollView& list, const std::vector<KeptItem>& stacks, const std::function<void(int)>& onTap);

}  // namespace kyv
