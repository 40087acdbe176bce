#pragma once

#include "world/objects/ambient/Creature.h"

namespace kyv {

/// A bird that lands on its cell and flies off when the avatar comes near. It is stepped only while it is in view.
class Bird : public Creature {
protected:
    /// How long it holds the pose of landing or of taking off.
    static constexpr float kPoseSeconds = 0.1f;

    /// Loads the frames whose names begin with `prefix`, and starts the bird's step.
    void takeWing(const std::string& prefix);
    /// True, with the timer restarted, on arrival over its cell.
    bool flyIn(float dt);
    void flyAway(Vec2 direction, float dt);
    /// True, with the timer restarted, when the avatar is too near.
    bool isStartled();

    Ref<SpriteFrame> landingFrame_;

private:
    Frames flyFrames_;
};

}  // namespace kyv
