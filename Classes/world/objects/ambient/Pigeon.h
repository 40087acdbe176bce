#pragma once

#include "world/objects/ambient/Bird.h"

namespace kyv {

/// A pigeon that struts around its landing spot, flies off when startled and returns later.
class Pigeon : public Bird {
public:
    static Ref<Pigeon> create() { return make<Pigeon>(); }
    /// The cell must be set first.
    void setType(int type);
    void checkStartle();
    void update(float dt) override;

private:
    enum class State { Spawn, FlyIn, Land, Settle, Rest, Turn, Walk, Depart, Startled, FlyAway, Away };

    void walk(float dt);

    State birdState_ = State::Spawn;
    float restTime_ = 0;
    Vec2 moveDir_;
    Frames walkFrames_;
};

}  // namespace kyv
