#pragma once

#include "world/objects/AutoMover.h"
#include "world/objects/animals/AnimalGrowth.h"

namespace kyv {

/// A farm animal. It grows while it is fed and then produces, by the clock, from the server's last word.
class Animal : public AutoMover, public AnimalGrowth {
public:
    /// A `Poultry` or a `Livestock` by the template's category, not yet given the template; null for any other.
    static Ref<Animal> createFor(int templateId);

    int getPathfindingId() const override;
    void update(float dt) override;
    void setPos(Vec2 position, bool updateZ) override;
    void updateBoundary() override;

    virtual void setAnimalId(int templateId);
    /// Collects what the animal has produced, if there is room for it.
    virtual void harvest();
    /// 0 for none.
    void setProduct(int productId);
    /// Ignored while the animal is still digesting.
    void feed(int fodderItemId);
    void setCurrentFodderId(int fodderItemId);
    void showAnimalData(bool show);
    void setAnimalFrames();

    int animalId = 0;     ///< The template's id.
    int followIndex = 0;  ///< From 1 while it follows the avatar.
    float hp = 0;
    int friendship = 0;
    int placeIndex = -1;  ///< Its place in its house.

protected:
    float wanderTimeLimit() const override { return 5; }
};

}  // namespace kyv
