#pragma once

#include "world/objects/ambient/Creature.h"

namespace kyv {

/// An insect that fades in from the side, settles on its cell and flies figures of eight around it.
class Flutterer : public Creature {
protected:
    static constexpr float kSpeed = 120;

    /// Takes its place, transparent, to one side above its home.
    void appear();
    /// True once it has settled.
    bool flyIn(float dt);
    /// Draws the size and the length of the next flight.
    void planLoop(float baseRadius);
    /// True once the flight has ended at home.
    bool flyLoop(float dt);

    Vec2 home_;
    bool facesRight_ = false;

private:
    float loopRadius_ = 0;
    float loopDuration_ = 0;
};

}  // namespace kyv
