/*
 * Steps an insect drawn by a skeleton: it is placed off to one side, flies in, then alternates
 * between resting and looping. The movement comes from Flutterer, whose flyIn and flyLoop leave
 * animTimer at zero when they return true, so each rest is timed from its start. Rest and Flutter
 * stand still while it is detached.
 */
#include "world/objects/ambient/AnimalAir.h"

#include "engine/animation/Skeleton.h"

namespace kyv {

void AnimalAir::setType(int type) {
    constexpr std::array kLooks = {"mifeng", "qingting", "lanhudie", "hehudie", "baihudie"};
    airType_ = type;
    airState_ = State::Start;
    loadSpine(fmt::format("spine/animal_air/{}", kLooks[random_.below(kLooks.size())]),
              [this] { playSpine("fly_left", true); });
}

void AnimalAir::updateBoundary() { setBoundary(mapPos.x - 64, mapPos.x + 64, mapPos.y - 64, mapPos.y + 64); }

void AnimalAir::setZ(float depth, int order) {
    constexpr int kLift = 3000;
    // Depth and order shift by 3000 in opposite directions, after a default argument has been
    // replaced by the value for mapPos.y.
    MapObject::setZ((depth == kDefaultZ ? 65535 - mapPos.y : depth) - kLift,
                    (order == kDefaultOrder ? orderAt(mapPos.y) : order) + kLift);
}

void AnimalAir::update(float dt) {
    switch (airState_) {
        case State::Start:
            appear();
            airState_ = State::FlyIn;
            break;
        case State::FlyIn:
            if (flyIn(dt)) {
                airState_ = State::Rest;
            }
            break;
        case State::Rest:
            if (isAttached()) {
                animTimer += dt;
                if (animTimer > 3 && !oneIn(100)) {
                    airState_ = State::PlanFlutter;
                }
            }
            break;
        case State::PlanFlutter:
            // Type 1 gives a base radius of 4 * 30 = 120, and type 2 or more gives 240. At 0 or
            // less the radius is 0, so the insect stays at home until its flight time is up.
            planLoop(4 * (airType_ <= 0 ? 0.f : airType_ == 1 ? 30.f : 60.f));
            airState_ = State::Flutter;
            break;
        case State::Flutter:
            if (isAttached() && flyLoop(dt)) {
                airState_ = State::Rest;
            }
            break;
    }
    if (spine) {
        spine->setScaleX(facesRight_ ? -1 : 1);
        spine->setOpacity(opacity());
    }
}

}  // namespace kyv
