/*
 * Keeps one touch area per cell of a scroll view and reports touches by index. bind must come
 * before resize, which needs the view, the layer and the original size. The handlers point back to
 * the grid, so its destructor clears them.
 */
#include "views/common/CellGrid.h"

#include "foundation/ui/Placing.h"

namespace kyv {

// A tutorial may still hold an area.
CellGrid::~CellGrid() {
    for (ui::Layout* area : areas_) {
        area->setTouchHandler({});
    }
}

void CellGrid::bind(ui::ScrollView& view, Node* layer) {
    view_ = &view;
    layer_ = layer ? layer : &view;
    initialSize_ = view.innerSize();
}

void CellGrid::resize(int wanted, float minHeight) {
    view_->setInnerSize({initialSize_.width, std::max({initialSize_.height, shape_.heightFor(wanted), minHeight})});
    // Areas go from the end only, so those that remain keep the index their handlers captured.
    for (; count() > wanted; areas_.pop_back()) {
        areas_.back()->removeFromParent();
    }
    while (count() < wanted) {
        ui::Layout& added = addAt<ui::Layout>(*layer_, {}, shape_.anchor, shape_.cellSize);
        added.setTouchEnabled(true);
        added.setTouchHandler([this, index = count()](ui::Widget&, const Touch& touch) {
            if (onTouch) {
                onTouch(index, touch);
            }
        });
        areas_.emplace_back(&added);
    }
    // Old areas move too: positions count down from the content's top, which shifts when its
    // height changes.
    for (int index = 0; index < count(); ++index) {
        areas_[index]->setPosition(position(index));
    }
}

std::optional<int> CellGrid::indexAt(Vec2 point) const {
    for (int index = 0; index < count(); ++index) {
        const Rect box{position(index) - shape_.cellSize.at(shape_.anchor), shape_.cellSize};
        if (point.x > box.x && point.x < box.maxX() && point.y > box.y && point.y < box.maxY()) {
            return index;
        }
    }
    return std::nullopt;
}

}  // namespace kyv
