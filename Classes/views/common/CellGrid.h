#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/ui/ScrollView.h"
#include "foundation/Common.h"

namespace kyv {

/// Where the cells of a grid lie: in rows from the top of their container.
struct GridShape {
    int columns = 1;
    /// From one cell to the next.
    Size step;
    /// Of the first cell's anchor: from the container's left edge, and down from its top.
    Vec2 margin;
    /// Of a cell's touch area.
    Size cellSize = step;
    Vec2 anchor{0.5f, 1};
    /// The content ends at the last row's touch areas rather than a whole step below that row.
    bool endsAtCells = false;

    constexpr int rowsFor(int count) const { return (count + columns - 1) / columns; }
    constexpr float heightFor(int count) const {
        const int rows = rowsFor(count);
        return static_cast<float>(rows) * step.height - (endsAtCells && rows > 0 ? step.height - cellSize.height : 0);
    }
    constexpr Vec2 position(int index, float containerHeight) const {
        return {margin.x + step.width * static_cast<float>(index % columns),
                containerHeight - margin.y - step.height * static_cast<float>(index / columns)};
    }
};

/// The touch areas of a grid in a scroll view. They outlast a rebuild, and so does the gesture of a finger that is on
/// one: a screen redraws its cells as often as it likes, and looks up what an index stands for when it is touched.
/// A member of that screen. Main thread.
class CellGrid {
public:
    explicit CellGrid(const GridShape& shape) : shape_(shape) {}
    CellGrid(const CellGrid&) = delete;
    CellGrid& operator=(const CellGrid&) = delete;
    ~CellGrid();

    /// The areas go into `layer`, which lies at the origin of the view's content, or else into the view itself.
    void bind(ui::ScrollView& view, Node* layer = nullptr);
    /// Leaves that many areas, in content as high as their rows, as the scene made it, or as `minHeight`.
    void resize(int count, float minHeight = 0);

    int count() const { return static_cast<int>(areas_.size()); }
    float height() const { return view_->innerSize().height; }
    Vec2 position(int index) const { return shape_.position(index, height()); }
    /// Null when there is no such cell.
    ui::Layout* area(int index) const { return index >= 0 && index < count() ? areas_[index].get() : nullptr; }
    /// A point on the screen in the space of the cells.
    Vec2 toContent(Vec2 screen) const { return view_->screenToLocal(screen) - view_->innerPosition(); }
    /// The cell that has the point strictly inside.
    std::optional<int> indexAt(Vec2 point) const;

    /// Hears every phase of a touch that began on a cell.
    std::function<void(int index, const Touch& touch)> onTouch;

private:
    GridShape shape_;
    Ref<ui::ScrollView> view_;
    Ref<Node> layer_;
    Size initialSize_;
    std::vector<Ref<ui::Layout>> areas_;
};

}  // namespace kyv
