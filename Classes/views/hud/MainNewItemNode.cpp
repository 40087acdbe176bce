/*
 * Fills the banner with an item's name, description and half-size icon, all taken from the item's
 * template.
 */
#include "views/hud/MainNewItemNode.h"

#include "systems/items/ItemProvider.h"
#include "views/common/ItemPictures.h"

namespace kyv {

Ref<MainNewItemNode> MainNewItemNode::create() { return createNode<MainNewItemNode>("game/main/newItemNode.csb"); }

void MainNewItemNode::setData(int itemId) {
    const Item* item = ItemProvider::instance->getTemplate(itemId);
    // An id without a template leaves the banner as it was.
    if (!item) {
        return;
    }
    setText("nameT", item->name);
    setText("desT", item->description);
    widget<ui::Text>("desT").setBox({250, 120});
    showIcon(widget("frame"), item->frameName, 0.5f).setPosition({350, 60});
}

}  // namespace kyv
