/*
 * Runs a pigeon as a state machine that update() steps once a frame: it flies in, poses, rests,
 * struts round its cell, and comes back after being scared off. setType() loads the frames and
 * sets Spawn, where the cycle begins. animTimer grows in every state, so a state that measures
 * time relies on an earlier one having zeroed it. A startle can interrupt Rest and Walk, but not
 * the flights.
 */
#include "world/objects/ambient/Pigeon.h"

#include "actors/player/Player.h"

namespace kyv {
namespace {

constexpr float kWalkSpeed = 60;
/// The walking frames, counted from 1, in the order in which they are shown.
constexpr std::array kStrut = {1, 2, 3, 4, 5, 6, 6, 7, 7, 7, 7, 7, 8, 9, 10, 11, 12, 13, 13, 14, 14};

}  // namespace

void Pigeon::setType(int type) {
    walkFrames_ = loadFrames(fmt::format("pigeon_{}_walk_", type), 14);
    takeWing(fmt::format("pigeon_{}_", type));
    birdState_ = State::Spawn;
}

void Pigeon::checkStartle() {
    if (isStartled()) {
        birdState_ = State::Startled;
    }
}

void Pigeon::update(float dt) {
    animTimer += dt;
    switch (birdState_) {
        case State::Spawn:
            setPos(randomUpwardDirection() * 1000, false);
            setFlippedX(mapPos.x < 0);
            birdState_ = State::FlyIn;
            break;
        case State::FlyIn: birdState_ = flyIn(dt) ? State::Land : State::FlyIn; break;
        case State::Land:
            setFrame(landingFrame_);
            birdState_ = animTimer > kPoseSeconds ? State::Settle : State::Land;
            break;
        case State::Settle:
            restTime_ = random_.uniform(1, 2);
            setFrame(walkFrames_.back());
            animTimer = 0;
            birdState_ = State::Rest;
            break;
        case State::Rest:
            birdState_ = animTimer > restTime_ ? State::Turn : State::Rest;
            // Checked after the line above, so a startle wins over a rest that ends in the same
            // frame.
            checkStartle();
            break;
        case State::Turn:
            moveDir_ = {oneIn(2) ? 1 : -1, 0};
            animTimer = 0;
            birdState_ = State::Walk;
            break;
        case State::Walk: walk(dt); break;
        case State::Startled:
            animTimer = 0;
            moveDir_ = randomUpwardDirection();
            setFlippedX(moveDir_.x >= 0);
            birdState_ = State::Depart;
            break;
        case State::Depart:
            setFrame(landingFrame_);
            birdState_ = animTimer > kPoseSeconds ? State::FlyAway : State::Depart;
            break;
        case State::FlyAway:
            flyAway(moveDir_, dt);
            if (!isAttached()) {
                setPos({-10000, -10000}, false);
                birdState_ = State::Away;
            }
            break;
        case State::Away:
            // It comes back only once an avatar exists and is more than four tiles from the cell.
            if (Player::instance && Player::instance->pos.distanceTo(cellCentre()) > 4 * kTileSize) {
                animTimer = 0;
                birdState_ = State::Spawn;
            }
            break;
    }
}

void Pigeon::walk(float dt) {
    // Ten steps a second through 21 entries, so the strut repeats every 2.1 s. At 0.75 s the step
    // is 7, where 6 changes to 7 and it moves; at 0.85 s 7 follows 7 and it stands.
    const std::size_t step = static_cast<std::size_t>(animTimer * 10) % kStrut.size();
    // It stands still wherever the strut holds a frame.
    if (step > 0 && kStrut[step] == kStrut[step - 1]) {
        return;
    }
    setFrame(walkFrames_[kStrut[step] - 1]);
    const Vec2 home = cellCentre();
    const Vec2 next = mapPos + moveDir_ * kWalkSpeed * dt;
    // The second test turns it only while it heads outward. Without it, a pigeon beyond one tile
    // would turn back and forth each frame.
    if (next.distanceTo(home) > kTileSize && moveDir_.dot(next - home) > 0) {
        moveDir_ = -moveDir_;
    }
    setFlippedX(moveDir_.x >= 0);
    // It stops at home after 5 s of strutting, when it passes within one frame's step of the
    // centre.
    if (next.distanceTo(home) < kWalkSpeed * dt && animTimer > 5) {
        setPos(home, false);
        birdState_ = State::Settle;
    } else {
        setPos(next, false);
    }
    checkStartle();
}

}  // namespace kyv
