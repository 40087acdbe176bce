#pragma once

#include <map>
#include <utility>
#include <vector>

#include "foundation/ui/BaseView.h"
#include "views/common/KeptItem.h"

namespace kyv {

/// The arrangement of a jewelry box: the player's jewelry on one side and the box's compartments on the other, and a
/// piece dragged from one to the other. A compartment is its place in the model's list, and a piece the stack it
/// was in, both looked up again when dropped. Main thread.
class ShowJewelryBoxView : public BaseView {
public:
    /// One cell of the box's grid, three to a row.
    struct GridCell {
        int column = 0;
        int row = 0;
        bool locked = false;
    };
    static constexpr int kColumns = 3;

    static Ref<ShowJewelryBoxView> create();

    /// Empties both lists and reads the model and the backpack again.
    void getData();
    void clearData();
    void initData();
    void initGridPos();
    void initBackpack();
    void initBox();

    /// Where the compartment goes: the first free cell from which its rectangle is free, all of which it then locks;
    /// (0, 0) when there is none.
    std::pair<float, float> checkGridPos(int index);
    bool checkGridLock(int column, int row, int width, int height) const;
    void setGridLock(int column, int row, int width, int height);

    const std::vector<GridCell>& cells() const { return cells_; }
    const std::map<int, Vec2>& gridPositions() const { return gridPositions_; }
    int jewelryCount() const { return static_cast<int>(jewelry_.size()); }

protected:
    void initUI() override;
    void bindEvents() override;

private:
    void touchBagItem(int index, const Node& area, const Touch& touch);
    void touchCompartment(int index, const Node& area, const Touch& touch);
    void beginDrag(std::string_view picture, int tag, int itemId, const Node& area);
    void moveDrag(const Touch& touch);
    /// Whether the drag image lies in the square of the cell that it came from.
    bool checkOut() const;
    void checkBagMoving();
    void checkBoxMoving();
    void removeMoveimg();
    void refresh();

    std::vector<GridCell> cells_;
    std::map<int, Vec2> gridPositions_;
    std::vector<KeptItem> jewelry_;
    Ref<ui::Image> dragImage_;
    Vec2 dragOrigin_;
    int draggedItemId_ = 0;
};

}  // namespace kyv
