#pragma once

#include "world/objects/ambient/Creature.h"

namespace kyv {

/// A kite that flutters over its cell.
class Kite : public Creature {
public:
    static Ref<Kite> create() { return make<Kite>(); }
    /// The cell must be set first.
    void setType(int type);
    void update(float dt) override;

private:
    Frames kiteFrames_;
};

}  // namespace kyv
