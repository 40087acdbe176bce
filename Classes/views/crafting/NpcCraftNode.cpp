/*
 * Fills one recipe cell from the item template of the product, with a frame picture that tells
 * locked from open recipes.
 */
#include "views/crafting/NpcCraftNode.h"

#include "engine/render/SpriteFrame.h"
#include "foundation/ui/Placing.h"
#include "systems/crafting/CraftRecipe.h"
#include "systems/items/ItemProvider.h"

namespace kyv {

Ref<NpcCraftNode> NpcCraftNode::create() { return createNode<NpcCraftNode>("game/npcShop/npcCraftNode.csb"); }

void NpcCraftNode::setData(const CraftRecipe* recipe, bool locked) {
    if (!recipe) {
        return;
    }
    const Item* product = ItemProvider::instance->getTemplate(recipe->product.itemId);
    ui::Image& frame = widget<ui::Image>("frame");
    // The picture is added only when the template exists and its frame is loaded. Without a
    // template the cell has no picture, and the name falls back to the one stored in the recipe.
    if (product && frames::find(product->frameName)) {
        addAt<ui::Image>(frame, frame.size().center(), kCenter, product->frameName);
    }
    setText("nameT", product ? product->name : recipe->product.name);
    setText("timeT", fmt::format("{}秒", recipe->time / 1000));
    frame.setPicture(locked ? "ui/npcCraft/lockFrame.png" : "ui/npcCraft/itemFrame.png");
}

}  // namespace kyv
