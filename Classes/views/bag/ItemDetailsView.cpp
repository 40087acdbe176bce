/*
 * Remembers the stack that a pop-up describes and redraws it when it is set and on each
 * UPDATE_BACK_PACK. `refresh` fills the shared fields, then leaves the rest to the derived `show`,
 * which thus never runs without an item.
 */
#include "views/bag/ItemDetailsView.h"

namespace kyv {

// An override has to call this one, or the pop-up loses its closing buttons and its refresh.
void ItemDetailsView::bindEvents() {
    adaptiveMaskLayer("layout_bg");
    onRelease("layout_bg", [this] { close(); });
    onTap("closeBtn", [this] { close(); });
    addEvent(GameCustomEvent::UPDATE_BACK_PACK, [this] { refresh(); });
}

void ItemDetailsView::setData(const Item* item) {
    item_ = KeptItem(item);
    refresh();
}

Item* ItemDetailsView::itemOrClose() {
    Item* item = item_.get();
    if (!item) {
        close();
    }
    return item;
}

void ItemDetailsView::refresh() {
    const Item* item = itemOrClose();
    if (!item) {
        return;
    }
    setText("Text_name", item->name);
    setPicture("quality", fmt::format("bag/shade{}.png", item->quality));
    setPicture("typeIcon", fmt::format("bag/ItemTypeIcon{}.png", item->getItemTypeIcon()));
    setText("Text_des", item->description);
    setPicture("Image_item", item->frameName);
    show(*item);
}

}  // namespace kyv
