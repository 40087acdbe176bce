/*
 * Fills an animal's bubble in one call: texts first, then a picture chosen by age. A young animal
 * is shown as a skeleton, a grown one as the item it produces, looked up from the animal's default
 * product through AnimalProvider and ItemProvider.
 */
#include "views/animals/AnimalDataNode.h"

#include "engine/animation/Skeleton.h"
#include "engine/scene/Sprite.h"
#include "systems/items/ItemProvider.h"
#include "world/objects/animals/AnimalData.h"
#include "world/objects/animals/AnimalProvider.h"

namespace kyv {

Ref<AnimalDataNode> AnimalDataNode::create() { return createNode<AnimalDataNode>("game/animal/animalData.csb"); }

void AnimalDataNode::setData(int friendship, bool grown, bool hasProduct, const AnimalData* data,
                             std::int64_t remainingMs) {
    constexpr std::int64_t kHourMs = 3'600'000;
    setText("friendT", std::to_string(friendship));
    // Whole hours, rounded down: 5,400,000 ms shows 1, and anything under an hour or already past
    // shows 0.
    setText("timeT", fmt::format("{}小时", std::max<std::int64_t>(remainingMs, 0) / kHourMs));
    Node& frame = widget<Node>("frame");
    // Emptied before the early returns, so a reused bubble does not keep the previous animal's
    // picture.
    frame.removeAllChildren();
    widget<Node>("product").removeAllChildren();
    if (!data) {
        return;
    }
    const Vec2 middle = frame.size().center() + Vec2{0, 8};
    if (!grown) {
        const Ref<Skeleton> animal = Skeleton::load(fmt::format("spine/domestic/{}_1", data->animalId));
        animal->setScale(0.5f);
        animal->setPosition(middle);
        animal->setCameraMask(cameraMask());
        animal->play("idle_front", false);
        frame.addChild(animal);
        return;
    }
    // Only products that are items have a picture here; otherwise the frame stays empty and the
    // hours remain.
    const std::optional<AnimalProduct> product = AnimalProvider::instance->getAnimalProduct(data->defaultProductId());
    if (!product || product->type != AnimalProduct::Type::Items) {
        return;
    }
    const Item* item = ItemProvider::instance->getTemplate(product->productId);
    if (!item) {
        return;
    }
    if (const Ref<SpriteFrame> picture = frames::get(item->frameName)) {
        Sprite& icon = frame.add<Sprite>(picture.get());
        icon.setScale(0.3f);
        icon.setPosition(middle);
        icon.setCameraMask(cameraMask());
    }
    // Replaces the hours written above with the product's name, even if its picture was not found.
    if (hasProduct) {
        setText("timeT", item->name);
    }
}

}  // namespace kyv
