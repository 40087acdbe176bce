/*
 * Fills a cost cell in two independent steps: a picture placed on `bg` under a fixed tag, and an
 * amount compared with what the player holds. Item costs read the backpack and money costs read
 * the purse, at the moment of the fill, so the colour does not follow later gains or spending. The
 * tag is the only link to the picture, and `resetMine` finds it again by that.
 */
#include "views/album/CollectionDetailNode.h"

#include "core/MainGame.h"
#include "foundation/ui/Placing.h"
#include "systems/items/Backpack.h"
#include "systems/items/ItemProvider.h"

namespace kyv {
namespace {

constexpr int kPictureTag = 1;
constexpr float kItemScale = 0.4f;
constexpr float kMineScale = 0.5f;
constexpr float kItemLift = 5;
constexpr Color kShort{255, 0, 0};
constexpr std::string_view kMoneyPicture = "iap_2";

std::string pictureOf(int itemId) {
    // An id without a template still gets a frame name, so 75 gives "item_75".
    const Item* item = ItemProvider::instance->getTemplate(itemId);
    return item ? item->frameName : fmt::format("item_{}", itemId);
}

}  // namespace

Ref<CollectionDetailNode> CollectionDetailNode::create() {
    return createNode<CollectionDetailNode>("game/collection/collectionDetailNode.csb");
}

void CollectionDetailNode::initUI() { widget<ui::Text>("amount").setOutline(kWhite, 2); }

void CollectionDetailNode::setData(int itemId, int amount) {
    showPicture(pictureOf(itemId), kItemScale, kItemLift);
    showAmount(amount, Backpack::instance->getItemAmountByItemId(itemId));
}

void CollectionDetailNode::setMoney(int amount) {
    showPicture(kMoneyPicture, kItemScale, 0);
    showAmount(amount, MainGame::instance->getMoney());
}

void CollectionDetailNode::setMine(int itemId) {
    showPicture(pictureOf(itemId), kMineScale, 0);
    setShown("amount", false);
}

void CollectionDetailNode::resetMine(int itemId) {
    // The swap keeps the scale and lift from the first fill.
    if (auto* picture = dynamic_cast<ui::Image*>(widget("bg").childByTag(kPictureTag))) {
        picture->setPicture(pictureOf(itemId));
    }
}

void CollectionDetailNode::showPicture(std::string_view frame, float scale, float lift) {
    ui::Widget& background = widget("bg");
    // Adds without looking for an earlier picture, so a second fill would put two under one tag.
    auto& picture = addAt<ui::Image>(background, background.size().center() + Vec2{0, lift}, kCenter, frame);
    picture.setScale(scale);
    picture.setTag(kPictureTag);
}

void CollectionDetailNode::showAmount(int amount, int held) {
    ui::Text& label = widget<ui::Text>("amount");
    label.setString(fmt::format("×{}", amount));
    // Holding exactly the amount is enough: 5 of 5 is black, 4 of 5 red.
    label.setTextColor(held < amount ? kShort : kBlack);
}

}  // namespace kyv
