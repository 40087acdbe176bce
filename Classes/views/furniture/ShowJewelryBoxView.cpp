/*
 * Lays out the player's jewelry and the box's compartments in two scroll lists and moves pieces
 * between them by dragging. getData clears everything and collects the jewelry; initData then
 * builds the grid, the backpack list and the box list, in that order. A touch on a piece makes a
 * hidden drag image that carries its source in its tag, and the drop is judged by where that image
 * lies in world coordinates. A put or take goes to JewelryBoxModel, after which a posted event
 * rebuilds both lists.
 */
#include "views/furniture/ShowJewelryBoxView.h"

#include "engine/ui/ScrollView.h"
#include "foundation/events/EventNames.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/furniture/JewelryBoxModel.h"
#include "systems/items/ItemProvider.h"
#include "views/common/ItemPictures.h"
#include "views/furniture/JewelryItem.h"

namespace kyv {
namespace {

constexpr float kSide = JewelryItem::kCellSide;
// The distance between neighbouring cells in both lists, 30 more than a cell's side of 200.
constexpr float kBagStep = 230;
constexpr float kBagArea = 180;
constexpr float kBoxRowGrowth = 200;
/// From this many on, a list grows past the height that the scene gives it.
constexpr int kGrowingCount = 10;
constexpr int kShownRows = 3;
/// The widest compartment that the first free cell of a row can take, though the grid has three columns.
constexpr int kColumnBound = 5;
constexpr float kDragScale = 0.7f;

/// The rows of a list of `count` that needs more room than the scene gives it, or 0.
int extraRows(int count) {
    // Rounds up to whole rows: 10 pieces make (10 + 2) / 3 = 4 rows, one more than the three
    // shown, while 9 stay below kGrowingCount and give 0.
    const int rows = (count + ShowJewelryBoxView::kColumns - 1) / ShowJewelryBoxView::kColumns;
    return count >= kGrowingCount ? rows - kShownRows : 0;
}

/// A touch area of that size whose top-left corner lies at the point.
ui::Layout& addArea(ui::ScrollView& list, Vec2 corner, Size size) {
    ui::Layout& area = list.add<ui::Layout>(size);
    area.setAnchor({0, 1});
    area.setPosition(corner);
    area.setTouchEnabled(true);
    return area;
}

// Local y grows upwards from the bottom edge, so the top edge is at the area's full height.
Vec2 topLeftInWorld(const Node& area) { return area.toWorld({0, area.size().height}); }

// Looked up afresh at each use, and null once the index no longer exists in the model.
const BoxGrid* compartment(int index) { return JewelryBoxModel::getInstance()->grid(index); }

}  // namespace

Ref<ShowJewelryBoxView> ShowJewelryBoxView::create() {
    return createView<ShowJewelryBoxView>("game/jewelrybox/showjewelry.csb");
}

void ShowJewelryBoxView::initUI() { adaptiveMaskLayer("bglayout"); }

void ShowJewelryBoxView::bindEvents() {
    onRelease("bglayout", [] { UIViewMgr::getInstance()->hideView(UINAME::ShowJewelryBox); });
    addEvent(GameCustomEvent::UPDATE_JEWELRYBOX_DATA_VIEW, [this] { refresh(); });
}

void ShowJewelryBoxView::refresh() {
    getData();
    initData();
}

// The touch areas go with the lists' children, and with them the handlers that hold indices into
// the old data.
void ShowJewelryBoxView::clearData() {
    removeMoveimg();
    cells_.clear();
    gridPositions_.clear();
    jewelry_.clear();
    widget<ui::ScrollView>("boxscroll").removeAllChildren();
    widget<ui::ScrollView>("bagscroll").removeAllChildren();
}

void ShowJewelryBoxView::getData() {
    clearData();
    for (const Item* item : Backpack::instance->getHasItems()) {
        if (item->type == ItemType::Jewelry) {
            jewelry_.emplace_back(item);
        }
    }
}

void ShowJewelryBoxView::initData() {
    initGridPos();
    initBackpack();
    initBox();
}

// One row for each cell of the compartments' total area, which is enough even if they were all
// stacked: 5 cells give 5 rows of three. Columns and rows count from 1, which leaves (0, 0) free
// to mean "no place". The row by row order decides which cell checkGridPos finds first.
void ShowJewelryBoxView::initGridPos() {
    const int rows = JewelryBoxModel::getInstance()->getGridAmount();
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            cells_.push_back({column, row, false});
        }
    }
}

void ShowJewelryBoxView::initBackpack() {
    auto& list = widget<ui::ScrollView>("bagscroll");
    const int count = jewelryCount();
    const float height = list.size().height + static_cast<float>(extraRows(count)) * kBagStep;
    list.setInnerSize({list.size().width, height});
    for (int i = 0; i < count; ++i) {
        const Item* item = jewelry_[i].get();
        // Counted down from the top of the inner area. Piece 4 is in column 1 of row 1, both from
        // 0, so it lies at x = 230 + 150 = 380 and y = height - 230 - 170.
        const Vec2 at{static_cast<float>(i % kColumns) * kBagStep + 150,
                      height - static_cast<float>(i / kColumns) * kBagStep - 170};
        if (Ref<JewelryItem> cell = item ? JewelryItem::create() : nullptr; item && cell) {
            cell->setbagData(*item);
            cell->setPosition(at);
            list.addChild(cell);
        }
        // Added even when the item is gone and no cell was made; touchBagItem checks the item
        // again.
        addArea(list, at + Vec2{-100, 100}, {kBagArea, kBagArea})
            .setTouchHandler([this, i](ui::Widget& area, const Touch& touch) { touchBagItem(i, area, touch); });
    }
}

void ShowJewelryBoxView::initBox() {
    auto& list = widget<ui::ScrollView>("boxscroll");
    const std::vector<BoxGrid>& grids = JewelryBoxModel::getInstance()->grids();
    const float height =
        list.size().height + static_cast<float>(extraRows(static_cast<int>(grids.size()))) * kBoxRowGrowth;
    list.setInnerSize({list.size().width, height});
    for (int i = 0; i < std::ssize(grids); ++i) {
        // This also locks the cells it finds, so each compartment is to be placed once per grid,
        // in list order.
        const auto [column, row] = checkGridPos(i);
        // Columns and rows start at 1 here: column 2 of row 1 gives x = 230 + 150 = 380 and y =
        // height - 150.
        const Vec2 at{(column - 1) * kBagStep + 150, height - (row - 1) * kBagStep - 150};
        if (const Ref<JewelryItem> cell = JewelryItem::create()) {
            cell->setboxData(grids[i]);
            cell->setPosition(at);
            list.addChild(cell);
        }
        ui::Layout& area =
            addArea(list, at + Vec2{-100, 100},
                    {static_cast<float>(grids[i].width) * kSide, static_cast<float>(grids[i].height) * kSide});
        area.setTouchHandler([this, i](ui::Widget& sender, const Touch& touch) { touchCompartment(i, sender, touch); });
        // Kept in world coordinates, because checkBagMoving compares it with the drag image's
        // place in the world.
        gridPositions_[i] = topLeftInWorld(area);
    }
}

std::pair<float, float> ShowJewelryBoxView::checkGridPos(int index) {
    const BoxGrid* grid = compartment(index);
    if (!grid) {
        return {0, 0};
    }
    for (const GridCell& cell : cells_) {
        if (cell.locked || cell.column + grid->width > kColumnBound) {
            continue;
        }
        // For example, a 2 by 1 compartment takes columns 1 and 2 of row 1. A 1 by 2 after it
        // starts at column 3 and locks rows 1 and 2 there, and a 1 by 1 then goes to column 1 of
        // row 2.
        if (checkGridLock(cell.column, cell.row, grid->width, grid->height)) {
            const GridCell first = cell;
            setGridLock(first.column, first.row, grid->width, grid->height);
            return {static_cast<float>(first.column), static_cast<float>(first.row)};
        }
    }
    return {0, 0};
}

// The far edges are excluded: width 2 from column 1 covers columns 1 and 2. setGridLock uses the
// same bounds, and the two must stay in step or compartments would overlap.
bool ShowJewelryBoxView::checkGridLock(int column, int row, int width, int height) const {
    return std::ranges::none_of(cells_, [&](const GridCell& cell) {
        return cell.locked && cell.column >= column && cell.column < column + width && cell.row >= row &&
               cell.row < row + height;
    });
}

void ShowJewelryBoxView::setGridLock(int column, int row, int width, int height) {
    for (GridCell& cell : cells_) {
        if (cell.column >= column && cell.column < column + width && cell.row >= row && cell.row < row + height) {
            cell.locked = true;
        }
    }
}

void ShowJewelryBoxView::touchBagItem(int index, const Node& area, const Touch& touch) {
    if (touch.phase == TouchPhase::Began) {
        // No second drag starts while an image exists, so the tag and origin of the running one
        // are not overwritten.
        if (const Item* item = index < jewelryCount() ? jewelry_[index].get() : nullptr; item && !dragImage_) {
            beginDrag(iconOf(item->itemId), item->uniqueId, item->itemId, area);
        }
    } else if (touch.phase == TouchPhase::Moved) {
        moveDrag(touch);
    } else {
        // A drop counts in the Cancelled phase, and only once the image has left the cell it came
        // from. Ended merely removes the image.
        if (touch.phase == TouchPhase::Cancelled && dragImage_ && !checkOut()) {
            checkBagMoving();
        }
        removeMoveimg();
    }
}

void ShowJewelryBoxView::touchCompartment(int index, const Node& area, const Touch& touch) {
    const BoxGrid* grid = compartment(index);
    if (!grid) {
        return removeMoveimg();
    }
    // Handled before the test for an empty compartment, so that a tap tells the shape of an empty
    // one too.
    if (touch.phase == TouchPhase::Ended) {
        removeMoveimg();
        return showToast(fmt::format("{}", grid->shape));
    }
    if (grid->itemId == 0) {
        return;
    }
    if (touch.phase == TouchPhase::Began) {
        if (!dragImage_) {
            beginDrag(iconOf(grid->itemId), index, grid->itemId, area);
        }
    } else if (touch.phase == TouchPhase::Moved) {
        moveDrag(touch);
    } else {
        if (dragImage_ && !checkOut()) {
            checkBoxMoving();
        }
        removeMoveimg();
    }
}

// The tag holds the piece's uniqueId when it comes from the backpack, and the compartment's index
// when it comes from the box. checkBagMoving and checkBoxMoving each rely on their own meaning.
// The image starts hidden, so a plain tap shows nothing.
void ShowJewelryBoxView::beginDrag(std::string_view picture, int tag, int itemId, const Node& area) {
    dragImage_ = make<ui::Image>(picture);
    dragImage_->setAnchor(kCenter);
    dragImage_->setScale(kDragScale);
    dragImage_->setName("move");
    dragImage_->setTag(tag);
    dragImage_->setVisible(false);
    draggedItemId_ = itemId;
    dragOrigin_ = topLeftInWorld(area);
    addChild(dragImage_);
}

void ShowJewelryBoxView::moveDrag(const Touch& touch) {
    const Ref<ui::Image> image = dragImage_;
    if (!image) {
        return;
    }
    auto& backdrop = widget<ui::Layout>("bglayout");
    // The image is a child of this view, so the touch goes from screen to backdrop, to world, and
    // then into this view's own space.
    image->setPosition(toLocal(backdrop.toWorld(backdrop.screenToLocal(touch.position))));
    // Must follow setPosition, since checkOut reads the image's place.
    image->setVisible(!checkOut());
}

// True while the image is still over its source. With the origin at (300, 500), that is x between
// 300 and 500 and y between 300 and 500. Without an image the origin is compared with itself, and
// the strict bounds make that false.
bool ShowJewelryBoxView::checkOut() const {
    const Vec2 at = dragImage_ ? dragImage_->toWorld({}) : dragOrigin_;
    return dragOrigin_.x < at.x && at.x < dragOrigin_.x + kSide && dragOrigin_.y - kSide < at.y && at.y < dragOrigin_.y;
}

void ShowJewelryBoxView::checkBagMoving() {
    const Vec2 at = dragImage_->toWorld({});
    const int slot = dragImage_->tag();
    for (const auto& [index, corner] : gridPositions_) {
        const BoxGrid* grid = compartment(index);
        // The corner is the top left one, so the rectangle extends right in x and down in y.
        if (!grid || !(corner.x < at.x && at.x < corner.x + static_cast<float>(grid->width) * kSide &&
                       corner.y - static_cast<float>(grid->height) * kSide < at.y && at.y < corner.y)) {
            continue;
        }
        const Item* piece = ItemProvider::instance->getTemplate(draggedItemId_);
        // The piece's value(1) must equal the compartment's shape. The shape is tested before the
        // occupancy, so a mismatch is reported for a full compartment too.
        if (!piece || grid->shape != piece->value(1)) {
            return showToast("格子形状不匹配！");
        }
        // A compartment that holds a piece takes no other.
        if (grid->itemId == 0) {
            JewelryBoxModel::getInstance()->putJewelry(index, slot, draggedItemId_);
            postEvent(GameCustomEvent::UPDATE_JEWELRYBOX_DATA_VIEW);
        }
        // The first compartment under the image settles the drop.
        return;
    }
}

void ShowJewelryBoxView::checkBoxMoving() {
    const auto& list = widget<ui::ScrollView>("bagscroll");
    const Vec2 centre = list.toWorld(list.position());
    const Size size = list.size();
    const Vec2 at = dragImage_->toWorld({});
    if (std::abs(at.x - centre.x) < size.width / 2 && std::abs(at.y - centre.y) < size.height / 2) {
        // takeJewelry may refuse, for instance when tryPut fails. The event is posted all the
        // same, and the lists are then rebuilt from unchanged data.
        JewelryBoxModel::getInstance()->takeJewelry(dragImage_->tag(), draggedItemId_);
        postEvent(GameCustomEvent::UPDATE_JEWELRYBOX_DATA_VIEW);
    }
}

void ShowJewelryBoxView::removeMoveimg() {
    // dragImage_ is emptied before the node is removed, and a call without a drag does nothing, so
    // this can be called at each end of a touch and from clearData.
    if (const Ref<ui::Image> image = std::exchange(dragImage_, nullptr)) {
        image->removeFromParent();
    }
}

}  // namespace kyv
