/*
 * Runs a single visit of a sparrow: it flies in from outside the view, perches and pecks on its
 * cell, then flies off and destroys itself. setType() loads the frames and parks the bird far away
 * until update() handles Spawn. Both flights pick a random upward direction, and a startle leads
 * through a short pose to the departure.
 */
#include "world/objects/ambient/Sparrow.h"

#include "world/GameMap.h"

namespace kyv {

void Sparrow::setType(int type) {
    const Frames stay = loadFrames(fmt::format("sparrow_{}_stay_", type), 4);
    // The third picture is listed twice, so a peck holds it twice as long as the others.
    stayFrames_ = {stay[0], stay[1], stay[2], stay[2], stay[3]};
    departFrame_ = frames::get(fmt::format("sparrow_{}_depart", type));
    takeWing(fmt::format("sparrow_{}_", type));
    setPos({10000, 10000}, false);
    birdState_ = State::Spawn;
}

void Sparrow::checkStartle() {
    if (isStartled()) {
        birdState_ = State::Startled;
    }
}

void Sparrow::enterFromOutsideView() {
    constexpr float kMargin = 100;
    const Vec2 offset = randomUpwardDirection() * 1000;
    const ViewBoundary view = parentMap ? parentMap->getViewBoundary() : ViewBoundary{};
    Vec2 start = cellCentre() + offset;
    // A start within 100 of the view's width is pushed out on the side it lies on. With a view
    // from 0 to 800, x = 300 and a negative offset give -100. A purely vertical offset keeps its
    // column.
    if (start.x > view.left - kMargin && start.x < view.right + kMargin && offset.x != 0) {
        start.x = offset.x < 0 ? view.left - kMargin : view.right + kMargin;
    }
    // Smaller y is higher, so a start level with the view is lifted to 100 above its top.
    if (start.y > view.top - kMargin && start.y < view.bottom + kMargin) {
        start.y = view.top - kMargin;
    }
    setPos(start, false);
    // The offset points from the cell to the start, against the flight, so the signs are the
    // reverse of those in Startled.
    setScaleX(offset.x < 0 ? -1 : 1);
}

void Sparrow::update(float dt) {
    animTimer += dt;
    switch (birdState_) {
        case State::Spawn:
            enterFromOutsideView();
            birdState_ = State::FlyIn;
            break;
        case State::FlyIn: birdState_ = flyIn(dt) ? State::Land : State::FlyIn; break;
        case State::Land:
            setFrame(landingFrame_);
            birdState_ = animTimer > kPoseSeconds ? State::Perch : State::Land;
            break;
        case State::Perch:
            setFrame(stayFrames_.front());
            // Rolled every frame, so at 60 frames a second a peck comes after about 1.7 s on
            // average.
            if (oneIn(100)) {
                animTimer = 0;
                birdState_ = State::Peck;
            } else {
                checkStartle();
            }
            break;
        case State::Peck:
            if (playOnce(stayFrames_, 10)) {
                checkStartle();
            } else {
                birdState_ = State::Perch;
            }
            break;
        case State::Startled:
            animTimer = 0;
            flightDir_ = randomUpwardDirection();
            setScaleX(flightDir_.x < 0 ? 1 : -1);
            birdState_ = State::Depart;
            break;
        case State::Depart:
            setFrame(departFrame_);
            birdState_ = animTimer > kPoseSeconds ? State::FlyAway : State::Depart;
            break;
        case State::FlyAway:
            flyAway(flightDir_, dt);
            birdState_ = isAttached() ? State::FlyAway : State::Gone;
            break;
        case State::Gone:
            if (parentMap) {
                parentMap->unregisterObject(MapObjectKind::Prop, objectId);
            }
            destroy();
            break;
    }
}

}  // namespace kyv
