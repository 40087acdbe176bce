/*
 * Runs a frog that sits and croaks until the avatar comes near, then leaps aside and vanishes.
 * animTimer advances in every state, so a state that counts time relies on the change into it to
 * reset the timer. Sit and Croak look out for the avatar; once the frog is Ready, the leap runs to
 * its end. After that it is parked, and it returns to its starting cell only when detached.
 */
#include "world/objects/ambient/Frog.h"

#include <numbers>

namespace kyv {

void Frog::setType(int kind, Direction facing) {
    constexpr float kLeap = 384;
    croakFrames_ = loadFrames(fmt::format("frog_{}_scream_", kind), 5);
    readyFrame_ = frames::get(fmt::format("frog_{}_ready", kind));
    const Frames leap = loadFrames(fmt::format("frog_{}_jump_", kind), 6);
    // Repeating the later frames makes nine entries, or 0.9 seconds at 10 a second. The first
    // three cover the 0.3 seconds in the air, and the rest play where it came down.
    jumpFrames_ = {leap[0], leap[1], leap[2], leap[3], leap[3], leap[4], leap[4], leap[5], leap[5]};
    targetX_ = cellCentre().x + (facing == Direction::Left ? -kLeap : kLeap);
    setFlippedX(facing != Direction::Left);
    setFrame(croakFrames_.front());
    setPos(cellCentre(), false);
    setZ(cellFoot().y, kDefaultOrder);
    state_ = State::Sit;
    scheduleUpdate(Stepping::Always);
}

// This overrides the state, so it is called only where no other change was made in the same step.
// The timer restarts to time the Ready pose.
void Frog::checkStartle() {
    if (distanceToPlayer() < kTileSize) {
        animTimer = 0;
        state_ = State::Ready;
    }
}

void Frog::update(float dt) {
    animTimer += dt;
    switch (state_) {
        case State::Sit:
            setFrame(croakFrames_.front());
            if (animTimer > 1 && oneIn(100)) {
                state_ = State::DrawBreath;
            } else {
                checkStartle();
            }
            break;
        case State::DrawBreath:
            croakDuration_ = random_.uniform(1, 2);
            animTimer = 0;
            state_ = State::Croak;
            break;
        case State::Croak:
            cycle(croakFrames_, 5);
            if (animTimer > croakDuration_) {
                // The timer is not reset and is already above 1, so the next croak depends on
                // chance alone.
                state_ = State::Sit;
            } else {
                checkStartle();
            }
            break;
        case State::Ready:
            setFrame(readyFrame_);
            if (animTimer > 0.1f) {
                animTimer = 0;
                state_ = State::Jump;
            }
            break;
        case State::Jump: jump(); break;
        case State::Landed:
            // The bounds go back to the starting cell, not to the landing spot, so that cell must
            // leave view before the frog sits there again.
            parkAwayFrom(cellCentre());
            state_ = State::Away;
            break;
        case State::Away:
            if (!isAttached()) {
                // Parking moved the picture far away, so it has to be brought back before the frog
                // sits.
                setPos(cellCentre(), false);
                state_ = State::Sit;
            }
            break;
    }
}

void Frog::jump() {
    constexpr float kAirSeconds = 0.3f;
    // Halfway, at 0.15 seconds, the frog is 192 units to the side and 128 up. Past 0.3 seconds it
    // stays put while the frames run out.
    if (const float progress = animTimer / kAirSeconds; progress <= 1) {
        const Vec2 home = cellCentre();
        setPos({std::lerp(home.x, targetX_, progress), home.y - std::sin(progress * std::numbers::pi_v<float>) * 128},
               false);
    }
    if (!playOnce(jumpFrames_, 10)) {
        state_ = State::Landed;
    }
}

}  // namespace kyv
