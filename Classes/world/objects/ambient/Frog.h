#pragma once

#include "world/objects/ambient/Creature.h"

namespace kyv {

/// A frog that croaks on its cell and leaps away from the avatar.
class Frog : public Creature {
public:
    static Ref<Frog> create() { return make<Frog>(); }
    /// The cell must be set first. It leaps to the left when it faces left, and otherwise to the right.
    void setType(int kind, Direction facing);
    void checkStartle();
    void update(float dt) override;

private:
    enum class State { Sit, DrawBreath, Croak, Ready, Jump, Landed, Away };

    void jump();

    State state_ = State::Sit;
    Frames croakFrames_;
    Ref<SpriteFrame> readyFrame_;
    Frames jumpFrames_;
    float targetX_ = 0;
    float croakDuration_ = 0;
};

}  // namespace kyv
