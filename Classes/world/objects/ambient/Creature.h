#pragma once

#include <string>
#include <vector>

#include "world/objects/MapObject.h"

namespace kyv {

/// What the small creatures that liven a map up have in common. None takes part in the game's rules.
class Creature : public MapObject {
protected:
    using Frames = std::vector<Ref<SpriteFrame>>;

    /// The frames `prefix` + 1 to `count`.
    static Frames loadFrames(const std::string& prefix, int count);
    /// Shows the frame that is due at `animTimer`, and returns its index.
    int cycle(const Frames& frames, float framesPerSecond);
    /// As `cycle`, but false once the frames have run out.
    bool playOnce(const Frames& frames, float framesPerSecond);
    /// Keeps the timer small: a cycle that is at its first frame starts over after a long while.
    void rewindTimerAt(int frameIndex);

    /// The depth of something that hovers over its cell.
    void hoverOverCell();
    /// Moves at most `step` towards `target`. True on arrival.
    bool approach(Vec2 target, float step);
    /// A unit vector that points up the map.
    Vec2 randomUpwardDirection();
    bool oneIn(int count);
    float mapWidth() const;
    /// Moves the picture far away and leaves the bounds at `home`, so that the creature returns only once its home
    /// has been out of view.
    void parkAwayFrom(Vec2 home);
};

}  // namespace kyv
