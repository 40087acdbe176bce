#pragma once

#include "world/objects/buildings/Building.h"

namespace kyv {

class Item;

/// A stand that shows one piece of clothing.
class ClothesStand : public Building {
public:
    static Ref<ClothesStand> create() { return make<ClothesStand>(); }
    bool checkPlayerCollision(float, float) const override { return false; }
    void destroy() override;

    /// Takes only clothing, and only while the stand is empty.
    void setClothes(const Item* item);
    void setClothes(int itemId);
    void retrieveClothes();

    int clothesId = 0;

private:
    void takeDownPictures();

    Ref<Sprite> back_;
    Ref<Sprite> front_;
};

}  // namespace kyv
