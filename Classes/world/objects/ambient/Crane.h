#pragma once

#include "world/objects/ambient/Creature.h"

namespace kyv {

/// A crane that flies to and fro over the whole map.
class Crane : public Creature {
public:
    static Ref<Crane> create() { return make<Crane>(); }
    /// The parent map must be set first.
    void setType(int kind, float y);
    void update(float dt) override;

private:
    Frames frames_;
    float speed_ = 0;
};

}  // namespace kyv
