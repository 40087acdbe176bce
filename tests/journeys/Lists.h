#pragma once

#include "tests/support/game/Journey.h"
#include "views/common/KeptItem.h"

namespace kyv {

/// Drags the list until its cell of that index is in view, and taps it. The test ends when it never comes into view.
inline void tapListCell(Journey& journey, std::string_view list, int index) {
    const std::string path = fmt::format("{}/cell{}", list, index);
    for (int drag = 0; drag < 12; ++drag) {
        const Rect view = journey.showing(list).worldBox();
        const Rect cell = journey.showing(path).worldBox();
        if (cell.y >= view.y && cell.maxY() <= view.maxY()) {
            return journey.tap(path);
        }
        const float by = cell.y < view.y ? 300.0f : -300.0f;
        journey.drag(view.center(), view.center() + Vec2{0, by});
        journey.runFor(0.5f);
    }
    throw std::runtime_error(fmt::format("{} does not come into view", path));
}

/// Where the first stack of the item lies in a screen's list; the list's length when it has none.
inline int indexOfItem(const std::vector<KeptItem>& list, int itemId) {
    return static_cast<int>(std::ranges::find_if(list,
                                                 [itemId](const KeptItem& kept) {
                                                     const Item* item = kept.get();
                                                     return item && item->itemId == itemId;
                                                 }) -
                            list.begin());
}

}  // namespace kyv
