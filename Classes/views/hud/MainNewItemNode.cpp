#include "views/hud/MainNewItemNode.h"

#include "foundation/ui/Placing.h"
#include "systems/items/ItemProvider.h"

namespace kyv {

Ref<MainNewItemNode> MainNewItemNode::create() { return createNode<MainNewItemNode>("game/main/newItemNode.csb"); }

void MainNewItemNode::setData(int itemId) {
    const Item* item = ItemProvider::instance->getTemplate(itemId);
    if (!item) {
        return;
    }
    setText("nameT", item->name);
    setText("desT", item->description);
    widget<ui::Text>("desT").setBox({250, 120});
    ui::Image& icon = addAt<ui::Image>(widget("frame"), {350, 60}, kCenter, item->frameName);
    icon.setScale(0.5f);
    icon.setTag(1);
}

}  // namespace kyv
