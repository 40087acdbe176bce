/*
 * Fills one animal-product cell from an item: the name and source texts are set first, then a
 * scaled-down picture is added.
 */
#include "views/album/CollectionAnimalProductNode.h"

#include "engine/render/SpriteFrame.h"
#include "foundation/ui/Placing.h"
#include "systems/items/Item.h"

namespace kyv {

Ref<CollectionAnimalProductNode> CollectionAnimalProductNode::create() {
    return createNode<CollectionAnimalProductNode>("game/collection/collectionAnimalProductNode.csb");
}

void CollectionAnimalProductNode::setData(const Item* item) {
    setText("nameT", item->name);
    setText("desT", item->sourceDescription);
    const std::string frame = fmt::format("item_{}", item->itemId);
    // For itemId 12 the frame sought is "item_12"; when it isn't found, the cell shows its texts
    // alone.
    if (frames::find(frame)) {
        auto& picture = addAt<ui::Image>(widget("frame"), {40, 43}, kCenter, frame);
        picture.setScale(0.6f);
        picture.setTag(1);
    }
}

}  // namespace kyv
