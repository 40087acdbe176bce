/*
 * Keeps a long strip of numbered pictures light by holding nodes only around the rows in view.
 * `setData` fixes the measures and adds the first items; after that each scroll movement runs
 * `updateVisibleItems`, which drops what left the range and adds what entered it.
 */
#include "foundation/nodes/CustomScrollView.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/ui/Placing.h"

namespace kyv {

void CustomScrollView::setData(int columns, int rowHeight, Size viewSize, int itemCount, int visibleCount) {
    columns_ = std::max(columns, 1);
    rowHeight_ = std::max(rowHeight, 1);
    itemCount_ = itemCount;
    visibleCount_ = visibleCount;

    setSize(viewSize);
    // The inner height has to be set before any item is added, since `topOf` measures down from
    // it.
    setInnerSize({300, rowHeight_ * itemCount / columns_});
    for (int index = 0; index < visibleCount; ++index) {
        addImageAtIndex(index);
    }
    // Every movement counts, so that the rows keep up with a glide and with the mouse wheel too.
    onScrolled = [this] { updateVisibleItems(); };
}

void CustomScrollView::updateVisibleItems() {
    const float rowsPast = (innerPosition().y + innerSize().height - size().height) / static_cast<float>(rowHeight_);
    // Taking off 0.31 before rounding counts a row as past from about 0.81 of its height: 2.5 rows
    // give 2, 2.9 give 3. With 2 columns the latter starts at item 6.
    const int start = rowsPast < 1 ? 0 : columns_ * static_cast<int>(std::lround(rowsPast - 0.31f));
    const int stop = std::min(start + visibleCount_, itemCount_);
    for (int index = 0; index < itemCount_; ++index) {
        if (index < start || index > stop) {
            removeImageAtIndex(index);
        }
    }
    for (int index = start; index <= stop; ++index) {
        addImageAtIndex(index);
    }
}

float CustomScrollView::topOf(int index) const {
    const int drop = index % columns_ + rowHeight_ * (index / columns_);
    return innerSize().height - static_cast<float>(drop);
}

void CustomScrollView::addImageAtIndex(int index) {
    // Items already there are kept, so the overlap of two ranges is not rebuilt.
    if (!childByTag(index)) {
        ui::Image& item = addAt<ui::Image>(*this, {150, topOf(index)}, {0.5f, 1}, "mainUI/selectFrame.png");
        item.setTag(index);
        item.add<ui::Text>(std::to_string(index), "", 26);
    }
}

void CustomScrollView::removeImageAtIndex(int index) { removeChildByTag(index); }

}  // namespace kyv
