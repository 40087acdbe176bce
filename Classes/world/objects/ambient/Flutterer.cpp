/*
 * Moves an insect in from the side and then around a figure of eight. appear must come first, as
 * it sets the home that flyIn and flyLoop steer by, and planLoop must come before each flight.
 * animTimer is the fade clock in flyIn and the angle in flyLoop.
 */
#include "world/objects/ambient/Flutterer.h"

#include <numbers>

namespace kyv {

void Flutterer::appear() {
    home_ = cellCentre() - Vec2{0, kTileSize / 2};
    facesRight_ = oneIn(2);
    animTimer = 0;
    setOpacity(0);
    hoverOverCell();
    setPos(cellCentre() + Vec2{facesRight_ ? -500 : 500, -300}, false);
}

bool Flutterer::flyIn(float dt) {
    animTimer += dt;
    setOpacity(static_cast<int>(std::min(animTimer, 1.f) * 255));
    if (!approach(home_, kSpeed * dt)) {
        return false;
    }
    animTimer = 0;
    return true;
}

void Flutterer::planLoop(float baseRadius) {
    loopRadius_ = baseRadius * random_.uniform(0.7f, 1.3f);
    // The timer starts at about 1.57, so a draw of 5 allows a flight to end after about 3.4
    // seconds.
    loopDuration_ = random_.uniform(5, 15);
    // The timer is the angle, and at this one the figure passes through home.
    animTimer = std::numbers::pi_v<float> / 2;
}

bool Flutterer::flyLoop(float dt) {
    animTimer += dt;
    const Vec2 next = home_ + Vec2{std::cos(animTimer), std::sin(2 * animTimer) / 2} * loopRadius_;
    // When the time is up the flight goes on until a step falls close to home, so that the final
    // snap is hardly seen.
    if (animTimer > loopDuration_ && next.distanceTo(home_) < 100 * dt) {
        setPos(home_, false);
        animTimer = 0;
        return true;
    }
    // Facing must be set before the move, while mapPos still holds the previous place.
    facesRight_ = next.x >= mapPos.x;
    setPos(next, false);
    return false;
}

}  // namespace kyv
