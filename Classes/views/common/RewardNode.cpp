/*
 * Fills a reward cell with a framed icon, or with an animated animal, and one line of text.
 * `showFramed` sets the frame and its icon for items and currencies. The name starts hidden, and
 * `showName` swaps it in for the amount, so a filled cell shows one or the other.
 */
#include "views/common/RewardNode.h"

#include "engine/animation/Skeleton.h"
#include "systems/items/ItemProvider.h"
#include "views/common/ItemPictures.h"
#include "world/objects/animals/AnimalProvider.h"

namespace kyv {
namespace {

// Must equal the tag that `showIcon` gives its image, or `receiveState` would not find the icon.
constexpr int kIconTag = 1;
constexpr float kItemScale = 0.5f;
constexpr float kCurrencyScale = 0.6f;
constexpr int kLargeAnimalId = 2002;

// Qualities other than 2 and 3 get the ordinary frame, so a value out of range still has a
// picture.
std::string_view frameOfQuality(int quality) {
    return quality == 3 ? "ui/mailBox/excellent.png" : quality == 2 ? "ui/mailBox/good.png" : "ui/mailBox/ordinary.png";
}

}  // namespace

Ref<RewardNode> RewardNode::create() { return createNode<RewardNode>("game/mailBox/mailBoxRewardItem.csb"); }

void RewardNode::initUI() { setShown("name", false); }

void RewardNode::setData(const Item* item) {
    if (item) {
        showFramed(item->frameName, kItemScale, frameOfQuality(item->quality));
        showName(item->name).setTextColor(kBlack);
    }
}

void RewardNode::setNewProduct(int itemId) {
    if (const Item* item = ItemProvider::instance->getTemplate(itemId)) {
        showFramed(item->frameName, kItemScale, "ui/mailBox/itemFrame.png");
        showName(item->name);
    }
}

void RewardNode::setAnimal(int animalId) {
    showName(AnimalProvider::instance->getAnimalData(animalId).name).setTextColor(kBlack);
    ui::Widget& frame = widget("frame");
    const Ref<Skeleton> animal = Skeleton::load(fmt::format("spine/domestic/{}_1", animalId));
    animal->setPosition(frame.size().center() - Vec2{0, 10});
    // The large animal is drawn smaller than the others, at 0.55 instead of 0.7.
    animal->setScale(animalId == kLargeAnimalId ? 0.55f : 0.7f);
    animal->play("idle_left", true);
    frame.addChild(animal);
}

void RewardNode::setReward(int itemId, int amount) {
    if (const Item* item = ItemProvider::instance->getTemplate(itemId)) {
        showFramed(item->frameName, kItemScale, frameOfQuality(item->quality));
        showAmount(widget<ui::Text>("amount"), amount);
    }
}

void RewardNode::setMoney(int amount) {
    // Currencies have no catalogue item to take a quality from, so it is fixed: 1 for the ordinary
    // frame here, 3 for the excellent one in `setDiamond`.
    showFramed("iap_2", kCurrencyScale, frameOfQuality(1));
    showAmount(widget<ui::Text>("amount"), amount);
}

void RewardNode::setDiamond(int amount) {
    showFramed("iap_23", kCurrencyScale, frameOfQuality(3));
    showAmount(widget<ui::Text>("amount"), amount);
}

void RewardNode::receiveState() {
    // The icon exists only after `showFramed` has run; before that there is nothing to grey.
    if (Node* icon = widget("frame").childByTag(kIconTag)) {
        icon->setColor({166, 166, 166});
    }
}

void RewardNode::showFramed(std::string_view icon, float scale, std::string_view frame) {
    ui::Image& holder = widget<ui::Image>("frame");
    holder.setPicture(frame);
    showIcon(holder, icon, scale);
}

ui::Text& RewardNode::showName(std::string_view name) {
    setShown("amount", false);
    ui::Text& text = widget<ui::Text>("name");
    text.setVisible(true);
    text.setString(name);
    return text;
}

}  // namespace kyv
