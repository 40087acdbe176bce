#pragma once

#include "world/objects/ambient/Creature.h"

namespace kyv {

/// A fish that now and then leaps out of the water.
class FishJump : public Creature {
public:
    static Ref<FishJump> create() { return make<FishJump>(); }
    /// The cell must be set first.
    void setType(int kind);
    void update(float dt) override;

private:
    Frames frames_;
    bool jumping_ = false;
};

}  // namespace kyv
