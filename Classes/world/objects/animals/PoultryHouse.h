#pragma once

#include <memory>
#include <optional>

#include "world/objects/animals/AnimalHouse.h"
#include "world/objects/animals/IncubatorEntry.h"

namespace kyv {

/// The hen house, which also hatches eggs.
class PoultryHouse : public AnimalHouse {
public:
    static Ref<PoultryHouse> create() { return make<PoultryHouse>(); }
    void update(float dt) override;

    /// Takes one egg from a backpack stack. False when the incubator is full.
    bool incubateEgg(Item* egg);
    /// Hatches the eggs that are ready, as far as the avatar can lead the chicks.
    void hatchEgg();
    /// Collects from the hen whose nest is on that cell of the interior.
    void harvestPoultry(int col, int row);
    /// The cell of the nest that belongs to a place.
    std::optional<Vec2> nestCell(int placeIndex) const;

    /// Oldest first. The queue of requests that await their reply observes these entries.
    std::vector<std::shared_ptr<IncubatorEntry>> incubator;

protected:
    AnimalType animalType() const override { return AnimalType::Poultry; }
};

}  // namespace kyv
