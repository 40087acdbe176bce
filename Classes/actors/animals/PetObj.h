#pragma once

#include <cstdint>
#include <vector>

#include "world/objects/AutoMover.h"

namespace kyv {

enum class PETSTATE { AtHome = 0, Shown = 1, Hidden = 3 };

/// A pet, at its house or following the avatar. Steps on the object workers.
class PetObj : public AutoMover {
public:
    int getPathfindingId() const override { return (4 << 24) + getId(); }
    void setPetId(int id);
    void setState(PETSTATE newState);

    int petId = 0;
    int followIndex = 0;                     ///< Its place in the avatar's line, from 1. 0 for a pet at home.
    std::vector<std::uint32_t> wanderCells;  ///< (row << 16) | column.
    PETSTATE state = PETSTATE::AtHome;
};

}  // namespace kyv
