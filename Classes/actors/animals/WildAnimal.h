#pragma once

#include "world/objects/AutoMover.h"

namespace kyv {

/// An animal that roams its area of the map around its home cell and flees from the avatar. Steps on the object
/// workers; its flights are searched on a path thread.
///
/// Of the mover's states it reads `Travel` as fleeing at speed, and `None` as about to run away.
class WildAnimal : public AutoMover {
public:
    static constexpr MoverState kFleeing = MoverState::Travel;
    static constexpr MoverState kRunningAway = MoverState::None;
    /// The avatar is near within this many pixels.
    static constexpr float kScareDistance = 256;
    static constexpr float kFleeSpeed = 550;
    static constexpr int kIdleCountdown = 256;
    static constexpr std::array<const char*, 8> kSkeletons{"ciwei",  "diao",  "lu",   "mazha",
                                                           "qingwa", "woniu", "yetu", "yezhu"};

    WildAnimal();

    int getPathfindingId() const override { return (5 << 24) + getId(); }
    void update(float dt) override;
    void updateBoundary() override;

    void setWildAnimalFrames() {}
    /// Its kind, its collision box and, chosen at random, its skeleton.
    void setAnimalId(int kind);
    bool checkPlayer() const;
    /// Faces along the main axis between it and the avatar: away from it, or towards it.
    void setDirection(bool away);
    /// The cell four ahead in `moveDir`, or when that is blocked the first open one across the way.
    MapCell randomTargetBlock(int col, int row);
    /// The first open column (horizontal) or row within four before and three after, or 0.
    int changeMapBlock(int col, int row, bool horizontal) const;
    bool changeDirection(int, int, bool) const { return true; }
    void moveToPos(float x, float y, bool random);

    int animalId = 0;
    Vec2 targetPos;
    float targetDistance = 0;

protected:
    void animalIdle();
    void randompos();
    void wildanimalmove() { move(); }
    void runAway();
    void speedUp();
    /// Whether the cell exists and is open.
    bool isOpen(int col, int row) const;
};

/// A wild animal that only walks straight to its target, fading as it goes, and then removes itself: one running into
/// a trap or away from it.
class UnrealWildAnimal : public WildAnimal {
public:
    static constexpr float kSpeed = 360;
    static constexpr float kFadePerSecond = 50;

    static Ref<UnrealWildAnimal> create();

    int getPathfindingId() const override { return (6 << 24) + getId(); }
    void update(float dt) override;

private:
    float stateTimer_ = 0;
};

}  // namespace kyv
