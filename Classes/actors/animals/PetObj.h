#pragma once

#include <cstdint>
#include <vector>

#include "world/objects/AutoMover.h"
#include "world/paths/Flow.h"

namespace kyv {

struct PetData;

enum class PETSTATE { AtHome = 0, Shown = 1, Hidden = 3 };

/// A pet, at its house or following the avatar, drawn by its skeleton over a transparent sprite. Steps on the object
/// workers; the rest is the main thread's.
class PetObj : public AutoMover {
public:
    /// Registered for updates from the next pass on.
    static Ref<PetObj> create();

    int getPathfindingId() const override { return makePathfindingId(MoverClass::Pet, getId()); }
    void setPetId(int id);
    /// Its figure: the skeleton "spine/pet/%d", asked for once.
    void setFrames(int id);
    /// At home, it stands on one of its wander cells, picked anew.
    void setState(PETSTATE newState);
    bool isState(PETSTATE tested) const { return state == tested; }
    /// Also its depth, which keeps a follower before the other things at its row.
    void setPos(Vec2 position, bool updateZ) override;
    void updateBoundary() override;

    int petId = 0;
    const PetData* petData = nullptr;        ///< Null for a pet that the table does not know.
    int followIndex = 0;                     ///< Its place in the avatar's line, from 1. 0 for a pet at home.
    std::vector<std::uint32_t> wanderCells;  ///< (row << 16) | column.
    PETSTATE state = PETSTATE::AtHome;

private:
    bool spineRequested_ = false;
};

}  // namespace kyv
