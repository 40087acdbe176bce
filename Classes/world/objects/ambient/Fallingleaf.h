#pragma once

#include "world/objects/ambient/Creature.h"

namespace kyv {

/// A leaf that an axe has shaken loose. It is stepped by the workers and goes when it lands.
class Fallingleaf : public Creature {
public:
    static Ref<Fallingleaf> create() { return make<Fallingleaf>(); }
    /// False when the tree has no such leaf.
    bool setType(int kind, float groundY);
    void update(float dt) override;

private:
    float groundY_ = 0;
    float drift_ = 0;
    float spin_ = 0;
};

}  // namespace kyv
