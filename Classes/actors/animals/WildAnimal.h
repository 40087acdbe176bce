#pragma once

#include "world/objects/AutoMover.h"

namespace kyv {

/// An animal that roams and flees from the avatar. Steps on the object workers.
class WildAnimal : public AutoMover {
public:
    int getPathfindingId() const override { return (5 << 24) + getId(); }
    void setAnimalId(int kind);
};

}  // namespace kyv
