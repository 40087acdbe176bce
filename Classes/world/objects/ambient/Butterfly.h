#pragma once

#include "world/objects/ambient/Flutterer.h"

namespace kyv {

/// A butterfly that rests on its cell, flies figures of eight and flees from the walking avatar.
class Butterfly : public Flutterer {
public:
    static Ref<Butterfly> create() { return make<Butterfly>(); }
    /// The cell must be set first.
    void setType(int kind);
    void update(float dt) override;

private:
    enum class State { Appear, FlyIn, Rest, PlanLoop, Loop, Startled, Flee, Away };

    void rest(float dt);
    void animate();

    State state_ = State::Appear;
    int kind_ = 0;
    Frames frames_;
    Vec2 flightDir_;
};

}  // namespace kyv
