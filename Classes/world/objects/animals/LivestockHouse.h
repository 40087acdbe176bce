/*
 * Fixes the animal kind to livestock, so the inherited one-argument `putAnimal` takes in only such
 * followers.
 */
#pragma once

#include "world/objects/animals/AnimalHouse.h"

namespace kyv {

/// The barn.
class LivestockHouse : public AnimalHouse {
public:
    static Ref<LivestockHouse> create() { return make<LivestockHouse>(); }

protected:
    AnimalType animalType() const override { return AnimalType::Livestock; }
};

}  // namespace kyv
