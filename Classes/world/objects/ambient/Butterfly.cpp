/*
 * Drives a butterfly through arrival, rest, loops and flight from the avatar, one state for each
 * step. Flutterer moves it, while animTimer serves both as the clock of the wing frames and as the
 * angle of the loop. A butterfly that has fled is parked once it is detached, and comes back
 * through Appear, which resets what the flight left behind.
 */
#include "world/objects/ambient/Butterfly.h"

namespace kyv {
namespace {

struct Kind {
    int frames;
    float framesPerSecond;
    float loopRadius;
};

// Entry 0 has no frames: cycle then shows nothing new, and a base radius of 0 keeps the loop at
// home.
constexpr std::array<Kind, 6> kKinds = {{{0, 0, 0}, {3, 10, 30}, {4, 10, 60}, {4, 5, 60}, {4, 10, 60}, {4, 5, 60}}};

}  // namespace

void Butterfly::setType(int kind) {
    // A kind outside 0 to 5, such as -1 or 6, becomes 0, so the later lookups in kKinds stay in
    // range.
    kind_ = kind >= 0 && kind < std::ssize(kKinds) ? kind : 0;
    frames_ = loadFrames(fmt::format("butterfly_{}_", kind_), kKinds[kind_].frames);
    animTimer = 0;
    animate();
    state_ = State::Appear;
    // Steps must go on while it is detached, since Flee and Away wait for that.
    scheduleUpdate(Stepping::Always);
}

void Butterfly::animate() { cycle(frames_, kKinds[kind_].framesPerSecond); }

void Butterfly::update(float dt) {
    setFlippedX(facesRight_);
    switch (state_) {
        case State::Appear:
            appear();
            state_ = State::FlyIn;
            break;
        case State::FlyIn:
            if (flyIn(dt)) {
                state_ = State::Rest;
            }
            animate();
            break;
        case State::Rest: rest(dt); break;
        case State::PlanLoop:
            planLoop(kKinds[kind_].loopRadius);
            state_ = State::Loop;
            break;
        case State::Loop:
            if (isAttached() && flyLoop(dt)) {
                state_ = State::Rest;
            } else {
                animate();
            }
            break;
        case State::Startled:
            // The direction is drawn once, in a state of its own, so that Flee keeps a straight
            // course.
            flightDir_ = randomUpwardDirection();
            facesRight_ = flightDir_.x >= 0;
            state_ = State::Flee;
            break;
        case State::Flee:
            if (isAttached()) {
                animTimer += dt;
                animate();
                setPos(mapPos + flightDir_ * kSpeed * dt, false);
            } else {
                // Parking puts the bounds back at home, which may be in view. Away therefore waits
                // until the butterfly is detached before it appears again.
                parkAwayFrom(home_);
                state_ = State::Away;
            }
            break;
        case State::Away:
            if (!isAttached()) {
                state_ = State::Appear;
            }
            break;
    }
}

void Butterfly::rest(float dt) {
    if (!isAttached()) {
        return;
    }
    animTimer += dt;
    if (animTimer > 10 && !oneIn(100)) {
        state_ = State::PlanLoop;
    } else if (isPlayerMoving() && distanceToPlayer() <= kTileSize) {
        animTimer = 0;
        state_ = State::Startled;
    }
}

}  // namespace kyv
