#include "views/furniture/JewelryItem.h"

#include "systems/furniture/JewelryBoxModel.h"
#include "systems/items/Item.h"
#include "views/common/ItemPictures.h"

namespace kyv {
namespace {

constexpr float kGap = 16;
constexpr float kSeatBelow = 10;
constexpr Color kInk{74, 51, 32};

ui::Image& addPicture(Node& frame, std::string_view picture, Vec2 at, float scale) {
    ui::Image& image = frame.add<ui::Image>(picture);
    image.setAnchor(kCenter);
    image.setPosition(at);
    image.setScale(scale);
    return image;
}

/// The ground of a cell or compartment, around the middle of the area that takes its touches.
void addGround(Node& frame, Vec2 middle, Size size) {
    ui::Image& ground = frame.add<ui::Image>("theme/cell");
    ground.setSize(size);
    ground.setAnchor(kCenter);
    ground.setPosition(middle);
}

}  // namespace

Ref<JewelryItem> JewelryItem::create() { return createNode<JewelryItem>("game/jewelrybox/jewelryitem.csb"); }

void JewelryItem::setbagData(const Item& item) {
    Node& frame = widget<Node>("frame");
    // The piece stands at the top of its touch area, so the ground reaches a little above that to hold it whole.
    addGround(frame, {90, 120}, {160, 190});
    addPicture(frame, iconOf(item.itemId), {100, 150}, 0.5f);
}

void JewelryItem::setboxData(const BoxGrid& grid) {
    Node& frame = widget<Node>("frame");
    const auto width = static_cast<float>(grid.width);
    const auto height = static_cast<float>(grid.height);
    // The shape stands at the top of the touch area and the piece low in it, so the ground spans the touch area and
    // reaches a little below it, to hold the piece's seat whole.
    addGround(frame, {width * kCellSide / 2, 170 - (height * kCellSide + kSeatBelow) / 2},
              {width * kCellSide - kGap, height * kCellSide + kSeatBelow});
    ui::Text& shape = frame.add<ui::Text>(fmt::format("{}", grid.shape), kGameFont, 30);
    shape.setTextColor(kInk);
    shape.setPosition({40, 150});
    // A seat shows where the piece goes, filled or not.
    const Vec2 seat{width * kCellSide - 100, 100 - height * 100};
    addPicture(frame, "jewelrybox/seat.png", seat, 1);
    if (grid.itemId != 0) {
        addPicture(frame, iconOf(grid.itemId), seat, 0.4f);
    }
}

}  // namespace kyv
