/*
 * Fills a cell with an item's picture, name and amount; a null item leaves it as loaded.
 */
#include "views/common/cells/RecycleItemNode.h"

#include "systems/items/Item.h"
#include "views/common/ItemPictures.h"

namespace kyv {

Ref<RecycleItemNode> RecycleItemNode::create() {
    return createNode<RecycleItemNode>("game/socializeSystem/recycleItem.csb", {"plist/recycleBin.plist"});
}

void RecycleItemNode::setBagData(const Item* item) {
    if (!item) {
        return;
    }
    // Frames exist for 1 to 3, so quality 0 takes `quality1.png` and quality 5 takes
    // `quality3.png`.
    setPicture("frame", fmt::format("ui/recycleBin/quality{}.png", framedQuality(item->quality)));
    showIcon(widget("frame"), item->frameName, 0.7f);
    setText("name", item->name);
    showAmount(widget<ui::Text>("amount"), item->amount);
}

}  // namespace kyv
