/*
 * Hangs one garment on the stand as two sprites, a back and a front, added to the parent map
 * around the stand's own depth. Because the map holds them, they have to be taken down explicitly,
 * both on retrieval and when the stand is destroyed.
 */
#include "world/objects/buildings/ClothesStand.h"

#include "actors/player/Player.h"
#include "systems/game/GameHooks.h"
#include "systems/game/RequestHooks.h"
#include "systems/items/ItemProvider.h"
#include "world/GameMap.h"

namespace kyv {

void ClothesStand::destroy() {
    takeDownPictures();
    Building::destroy();
}

void ClothesStand::setClothes(const Item* item) {
    if (item && item->type == ItemType::Clothing) {
        setClothes(item->itemId);
    }
}

void ClothesStand::setClothes(int itemId) {
    if (clothesId != 0 || itemId == 0 || !parentMap) {
        return;
    }
    clothesId = itemId;
    const auto hang = [&](std::string_view side, int nearer) {
        Ref<Sprite> sprite = make<Sprite>(frames::get(fmt::format("clothes_{}_{}", itemId, side)).get());
        sprite->setPosition(position());
        sprite->setZ(z() - static_cast<float>(nearer));
        sprite->setCameraMask(cameraMask());
        // The back gets local order - 1 and z + 1, the front order + 1 and z - 1, so the stand is
        // drawn between them.
        parentMap->addChild(sprite, localOrder() + nearer);
        return sprite;
    };
    back_ = hang("back", -1);
    front_ = hang("front", 1);
}

void ClothesStand::takeDownPictures() {
    // Both pictures are hung and taken down together, so testing one is enough.
    if (back_) {
        std::exchange(back_, nullptr)->removeFromParent();
        std::exchange(front_, nullptr)->removeFromParent();
    }
}

void ClothesStand::retrieveClothes() {
    if (clothesId == 0) {
        return;
    }
    takeDownPictures();
    // The id is zeroed before the lookup, so the stand is free again even for an item without a
    // template.
    if (const Item* clothes = ItemProvider::instance->getTemplate(std::exchange(clothesId, 0))) {
        GameHooks::instance->addBeauty(-clothes->value(0), true);
    }
    RequestHooks::instance->sendPlayerPos(Player::instance->pos.x, Player::instance->pos.y);
    RequestHooks::instance->clearCoatHanger(mapCol, mapRow);
}

}  // namespace kyv
