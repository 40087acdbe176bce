/*
 * Puts the growth rules of AnimalGrowth on the map as a figure with a skeleton, a harvest and a
 * data bubble. createFor() only picks the class; setAnimalId() must follow to load the template
 * and the skeleton. After that, update() brings growth up to the clock before it moves the animal,
 * and a new stage reloads the figure. harvest() empties what growth has produced and reports it.
 */
#include "world/objects/animals/Animal.h"

#include "actors/player/Player.h"
#include "engine/animation/Skeleton.h"
#include "foundation/Tables.h"
#include "foundation/Utilities.h"
#include "foundation/events/EventMgr.h"
#include "foundation/ui/MsgMgr.h"
#include "systems/game/GameHooks.h"
#include "systems/game/RequestHooks.h"
#include "systems/items/Backpack.h"
#include "systems/items/ItemProvider.h"
#include "views/animals/AnimalDataNode.h"
#include "world/objects/animals/AnimalProvider.h"
#include "world/objects/animals/Livestock.h"
#include "world/objects/animals/Poultry.h"
#include "world/paths/Flow.h"

namespace kyv {
namespace {

constexpr int kDataNodeTag = 2;

}  // namespace

Ref<Animal> Animal::createFor(int templateId) {
    switch (AnimalProvider::instance->getAnimalData(templateId).category) {
        case AnimalType::Poultry: return Poultry::create();
        case AnimalType::Livestock: return Livestock::create();
        default: return nullptr;
    }
}

int Animal::getPathfindingId() const { return makePathfindingId(MoverClass::Animal, objectId); }

void Animal::setAnimalId(int templateId) {
    const AnimalData& data = AnimalProvider::instance->getAnimalData(templateId);
    animalId = templateId;
    // beBorn() resets the stage to 1, and setAnimalFrames() builds its names from the id and the
    // stage, so it has to come last.
    beBorn(data, AnimalProvider::instance->getAnimalProduct(data.defaultProductId()));
    setAnimalFrames();
}

void Animal::setProduct(int productId) { changeProduct(AnimalProvider::instance->getAnimalProduct(productId)); }

void Animal::feed(int fodderItemId) {
    if (feedNeeded()) {
        setCurrentFodderId(fodderItemId);
    }
}

void Animal::setCurrentFodderId(int fodderItemId) {
    const Item* fodder = ItemProvider::instance->getTemplate(fodderItemId);
    // Starts a meal even if one is still being digested; feed() is the guarded way in. An item
    // without a template counts as value 0.
    startMeal(fodderItemId, fodder ? fodder->value(0) : 0);
}

void Animal::update(float dt) {
    // True only when the stage changed, so the skeleton is loaded once for each change, even if
    // one call passes several stages.
    if (growUntil(currentTimeMillis())) {
        afterPass([this] {
            setAnimalFrames();
            if (isGrown() && product) {
                removeAllChildren();
            }
        });
    }
    AutoMover::update(dt);
}

void Animal::setAnimalFrames() {
    useTransparentFrames();
    frameFacing = Direction::Left;
    // Box and skeleton share the same key parts: animal 3 at stage 2 reads "a3-2" and loads "3_2".
    collisionRect = {{}, valueOr(animalBoxMap, fmt::format("a{}-{}", animalId, stage))};
    centreCollisionRect();
    loadSpine(fmt::format("spine/domestic/{}_{}", animalId, stage), [this] { playSpine("idle_left", true); });
}

void Animal::setPos(Vec2 position, bool /*updateZ*/) {
    MapObject::setPos(position, false);
    if (const Player* player = Player::instance; player && followIndex > 0) {
        // A lower followIndex gives a higher order. With limits of 3 animals and 1 pet, the first
        // follower gets +3 and the second +2.
        setZ(kDefaultZ, orderAt(position.y) - followIndex + player->maxFollowAnimals + player->maxFollowPets);
    } else {
        setZ(depthAt(position.y + 65), static_cast<int>(position.y) + 65);
    }
    centreCollisionRect();
}

void Animal::updateBoundary() {
    // The sprite is one transparent pixel; this holds the largest skeleton.
    setBoundary(mapPos.x - 192, mapPos.x + 192, mapPos.y - 320, mapPos.y + 96);
}

void Animal::harvest() {
    if (!product || productCount < 1) {
        return;
    }
    if (product->type == AnimalProduct::Type::Animal) {
        // Each return before the reset below leaves the product on the animal, so it can be
        // harvested later.
        if (!Player::instance->canLeadAnotherAnimal()) {
            return;
        }
        Player::instance->spawnAnimal(product->productId);
    } else if (product->type == AnimalProduct::Type::Items) {
        std::unique_ptr<Item> item = ItemProvider::instance->spawnItemWithAmount(product->productId, productCount);
        if (!item || !Backpack::instance->tryPut(*item)) {
            return;
        }
        // The name is read here because the next line moves the item away.
        showToast(fmt::format("获得了{}×{}！", item->name, productCount));
        Backpack::instance->putAndClean(std::move(item));
    }
    productCount = 0;
    // The cycle starts afresh, so progress towards a unit not yet finished is dropped.
    growthProgress = 0;
    removeAllChildren();
    postEvent(GameCustomEvent::UPDATE_BACK_PACK);
    RequestHooks::instance->harvestAnimal(objectId);
    GameHooks::instance->backpackCheckPending = true;
}

void Animal::showAnimalData(bool show) {
    if (!show) {
        removeChildByTag(kDataNodeTag);
        return;
    }
    Ref<AnimalDataNode> bubble = childByTag<AnimalDataNode>(kDataNodeTag);
    if (!bubble) {
        bubble = AnimalDataNode::create();
        if (!bubble) {
            return;
        }
        // Until there is a skeleton, the node's own size places the bubble.
        const Rect figure = spine ? spine->bounds() : Rect{{}, size()};
        bubble->setPosition({figure.center().x, figure.height + 64});
        bubble->setCameraMask(cameraMask());
        bubble->setTag(kDataNodeTag);
        addChild(bubble);
    }
    // Runs on each call, so showing a bubble that is already there refreshes it. The last value is
    // the progress still missing from the stage or cycle.
    bubble->setData(friendship, isGrown(), productCount > 0, &animalData, stageLength - growthProgress);
}

}  // namespace kyv
