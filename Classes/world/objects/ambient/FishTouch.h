#pragma once

#include "world/objects/ambient/Creature.h"

namespace kyv {

/// A fish that now and then ripples the surface.
class FishTouch : public Creature {
public:
    static Ref<FishTouch> create() { return make<FishTouch>(); }
    /// The cell must be set first.
    void setType(int kind);
    void update(float dt) override;

private:
    Frames frames_;
    bool touching_ = false;
};

}  // namespace kyv
