/*
 * Helpers for animation, movement and chance that the small creatures build their steps from. The
 * animation helpers read animTimer but do not advance it; each creature adds dt itself and decides
 * when to restart it.
 */
#include "world/objects/ambient/Creature.h"

#include "world/GameMap.h"

namespace kyv {

Creature::Frames Creature::loadFrames(const std::string& prefix, int count) {
    Frames loaded;
    for (int number = 1; number <= count; ++number) {
        loaded.push_back(frames::get(fmt::format("{}{}", prefix, number)));
    }
    return loaded;
}

// At 0.75 seconds and 10 frames a second, 4 frames give 7 % 4, so index 3 is shown.
int Creature::cycle(const Frames& frames, float framesPerSecond) {
    if (frames.empty()) {
        return 0;
    }
    const int index = static_cast<int>(animTimer * framesPerSecond) % static_cast<int>(frames.size());
    setFrame(frames[index]);
    return index;
}

// Once the frames have run out the last one shown stays, and the caller decides what follows.
bool Creature::playOnce(const Frames& frames, float framesPerSecond) {
    const auto index = static_cast<std::size_t>(animTimer * framesPerSecond);
    if (index >= frames.size()) {
        return false;
    }
    setFrame(frames[index]);
    return true;
}

// Rewinding while the first frame is due keeps the animation from jumping to another frame.
void Creature::rewindTimerAt(int frameIndex) {
    if (frameIndex == 0 && animTimer > 100) {
        animTimer = 0;
    }
}

void Creature::hoverOverCell() {
    const float y = cellFoot().y + 1;
    setZ(depthAt(y), orderAt(y));
}

bool Creature::approach(Vec2 target, float step) {
    // A gap of 3 with a step of 5 ends exactly on the target, so a fast creature cannot overshoot
    // and swing around it.
    const bool arrives = mapPos.distanceTo(target) < step;
    setPos(arrives ? target : mapPos + (target - mapPos).normalized() * step, false);
    return arrives;
}

Vec2 Creature::randomUpwardDirection() {
    const float x = random_.uniform(-1, 1);
    return Vec2{x, random_.unit() - 1}.normalized();
}

// The chance is for each call: tested at every step, a count of 100 comes true after 100 steps on
// average.
bool Creature::oneIn(int count) { return random_.below(count) == 0; }

float Creature::mapWidth() const { return parentMap ? static_cast<float>(parentMap->width * parentMap->tileWidth) : 0; }

void Creature::parkAwayFrom(Vec2 home) {
    setPos(home, false);
    // This comes last because setPos would move the picture back to home.
    setPosition({-10000, 10000});
}

}  // namespace kyv
