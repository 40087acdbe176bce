/*
 * Finds the picture of an item and shows it as one tagged child of a frame, which `showIcon`
 * reuses and `removeIcon` takes away.
 */
#include "views/common/ItemPictures.h"

#include "systems/items/ItemProvider.h"

namespace kyv {
namespace {

constexpr int kIconTag = 1;

}  // namespace

std::string iconOf(int itemId) {
    // Money and jade are answered before the catalogue is asked, so they need no entry there.
    if (itemId == kMoneyItemId || itemId == kJadeItemId) {
        return itemId == kMoneyItemId ? "theme/coin" : "theme/jade";
    }
    const Item* item = ItemProvider::instance->getTemplate(itemId);
    return item ? item->frameName : "item_bag_wutu";
}

ui::Image& showIcon(Node& frame, std::string_view picture, float scale, float lift) {
    ui::Image* icon = frame.childByTag<ui::Image>(kIconTag);
    // Adding a new image on each call would pile up pictures on a reused cell.
    if (!icon) {
        icon = &frame.add<ui::Image>();
        icon->setTag(kIconTag);
    }
    icon->setPicture(picture);
    icon->setScale(scale);
    icon->setPosition(frame.size().center() + Vec2{0, lift});
    return *icon;
}

void removeIcon(Node& frame) { frame.removeChildByTag(kIconTag); }

void showAmount(ui::Text& label, int amount) {
    label.setOutline(kBlack, 2);
    label.setString(std::to_string(amount));
}

}  // namespace kyv
