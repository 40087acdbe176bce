#pragma once

#include "world/objects/ambient/Creature.h"

namespace kyv {

/// A butterfly that rests on its cell, flies figures of eight and flees from the walking avatar.
class Butterfly : public Creature {
public:
    static Ref<Butterfly> create() { return make<Butterfly>(); }
    /// The cell must be set first.
    void setType(int kind);
    void update(float dt) override;

private:
    enum class State { Appear, FlyIn, Rest, PlanLoop, Loop, Startled, Flee, Away };

    void rest(float dt);
    void loop(float dt);
    void animate();

    State state_ = State::Appear;
    int kind_ = 0;
    Frames frames_;
    Vec2 home_;
    Vec2 flightDir_;
    float loopRadius_ = 0;
    float loopDuration_ = 0;
    bool facesRight_ = false;
};

}  // namespace kyv
