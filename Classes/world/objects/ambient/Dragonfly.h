#pragma once

#include "world/objects/ambient/Creature.h"

namespace kyv {

/// A dragonfly that darts to and fro over its cell.
class Dragonfly : public Creature {
public:
    static Ref<Dragonfly> create() { return make<Dragonfly>(); }
    /// The cell must be set first.
    void setType(int kind);
    void update(float dt) override;

private:
    Frames frames_;
    float speed_ = 0;
};

}  // namespace kyv
