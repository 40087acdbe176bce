#pragma once

#include "world/objects/ambient/Bird.h"

namespace kyv {

/// A sparrow that lands on a crop, pecks at it and flies off when the avatar comes near.
class Sparrow : public Bird {
public:
    static Ref<Sparrow> create() { return make<Sparrow>(); }
    /// The cell must be set first.
    void setType(int type);
    void checkStartle();
    void update(float dt) override;

private:
    enum class State { Spawn, FlyIn, Land, Perch, Peck, Depart, Startled, FlyAway, Gone };

    void enterFromOutsideView();

    State birdState_ = State::Spawn;
    Vec2 flightDir_;
    Frames stayFrames_;
    Ref<SpriteFrame> departFrame_;
};

}  // namespace kyv
