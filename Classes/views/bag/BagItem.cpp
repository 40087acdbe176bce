/*
 * Fills one backpack cell for a locked, empty or occupied slot. setData() sets the lock, texts,
 * mark, frame and icon for whichever state it gets, so a reused cell shows nothing of its last
 * item.
 */
#include "views/bag/BagItem.h"

#include "foundation/Tables.h"
#include "systems/collection/CollectionSystem.h"
#include "views/common/ItemPictures.h"

namespace kyv {
namespace {

int shownQuality(const Item& item) {
    // The two lists override the item's own quality, and the middle one is asked first: an item in
    // both shows 2.
    if (contains(middleQualityList, item.itemId)) {
        return 2;
    }
    return contains(highQualityList, item.itemId) ? 3 : item.quality;
}

}  // namespace

Ref<BagItem> BagItem::create() { return createNode<BagItem>("game/bag/BagItem.csb"); }

void BagItem::setData(const Item* item, BackpackBlockType state) {
    const bool locked = state == BackpackBlockType::Locked;
    const bool occupied = item && state == BackpackBlockType::Occupied;
    setShown("lock", locked);
    setShown("txt_num", occupied);
    setShown("txt_name", occupied);
    // The order of the test matters: the item may be null when the slot is not occupied, and the
    // mark is then hidden without reading it.
    setNew(!occupied || !CollectionSystem::instance->checkNewCollection(UnReadType::BackpackItem, item->itemId));

    ui::Image& frame = widget<ui::Image>("frame");
    if (!occupied) {
        frame.setPicture(locked ? "bag/frameLock.png" : "bag/empty.png");
        removeIcon(frame);
        icon_ = nullptr;
        return;
    }
    frame.setPicture(fmt::format("bag/quality{}.png", shownQuality(*item)));
    icon_ = &showIcon(frame, item->frameName, 0.6f, 20);
    showAmount(widget<ui::Text>("txt_num"), item->amount);
    setText("txt_name", item->name);
}

}  // namespace kyv
